#pragma once
// The position of an axis in an axis list: one unsigned byte, so at most 256
// axes are addressable. Debug text "AxisIndex(2)", display text "2", stored
// form the byte; `AxisIndex::try_from(position)` refuses a position of 256 or
// more with the integer-conversion error.

#include <cstdint>
#include <string_view>

#include "utils/core/index.h"

namespace npu {

struct AxisIndexTag {
  static constexpr std::string_view name = "AxisIndex";
};
using AxisIndex = Index<AxisIndexTag, std::uint8_t>;

}  // namespace npu
