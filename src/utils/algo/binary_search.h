#pragma once
// Bisection for the last value that satisfies a monotone predicate.

#include <cstdint>

#include "utils/core/checked.h"

namespace npu::utils {

// The last x in [low, high) for which `predicate` holds, taking it to hold at
// `low` (never evaluated there) and to fail at `high`. The predicate is called
// only strictly between the two bounds, about log2(high - low) times.
template <typename P>
std::uint64_t binary_search(std::uint64_t low, std::uint64_t high, P&& predicate) {
  while (checked_add<std::uint64_t>(low, 1) < high) {
    std::uint64_t mid = checked_add(low, high) / 2;
    if (predicate(mid)) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return low;
}

}  // namespace npu::utils
