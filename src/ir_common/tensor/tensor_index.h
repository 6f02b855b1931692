#pragma once
// The key under which a graph's tensor map holds a tensor: an unsigned 64-bit
// number. Debug text "TensorIndex(3)", display text "3", stored form the u64.

#include <compare>
#include <cstdint>
#include <string>

#include "utils/core/checked.h"
#include "utils/core/record.h"

namespace npu {

struct TensorIndex {
  std::uint64_t value = 0;
  NPU_TUPLE(TensorIndex, value)

  constexpr TensorIndex() = default;
  constexpr explicit TensorIndex(std::uint64_t v) : value(v) {}

  // The index n places further; beyond 2^64 - 1 stops with "attempt to add
  // with overflow".
  constexpr TensorIndex add(std::uint64_t n) const { return TensorIndex(checked_add(value, n)); }
  constexpr std::uint64_t index() const { return value; }

  friend constexpr auto operator<=>(TensorIndex a, TensorIndex b) { return a.value <=> b.value; }
};

inline void npu_display(std::string& out, const TensorIndex& i) {
  out += std::to_string(i.value);
}

}  // namespace npu
