#pragma once
// The key under which a graph's tensor map holds a tensor: an unsigned 64-bit
// number. Debug text "TensorIndex(3)", display text "3", stored form the u64;
// `add(n)` beyond 2^64 - 1 stops with "attempt to add with overflow".

#include <cstdint>
#include <string_view>

#include "utils/core/index.h"

namespace npu {

struct TensorIndexTag {
  static constexpr std::string_view name = "TensorIndex";
};
using TensorIndex = Index<TensorIndexTag, std::uint64_t>;

}  // namespace npu
