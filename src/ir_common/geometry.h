#pragma once
// Clip ranges and the SAME padding of 2-D windows. The window records
// (`Padding`, `HeightWidth`) and the axis operations are in axis/padding.h.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "ir_common/axis/padding.h"
#include "utils/core/record.h"

namespace npu {

// A closed range of reals; unbounded is (-inf, +inf).
struct Clipping {
  double min = 0;
  double max = 0;
  NPU_RECORD(Clipping, min, max)

  // Whether `other` lies within this range; any NaN makes it false.
  bool contains(const Clipping& other) const { return min <= other.min && other.max <= max; }
};
// "(Min: -1, Max: 1)".
void npu_display(std::string& out, const Clipping& c);

// The range both allow (a NaN bound gives way to the other); ranges that do
// not overlap stop with "clip_min(<lower>) <= clip_max(<upper>)".
Clipping clip_range_intersection(const Clipping& a, const Clipping& b);

// The SAME padding of a window: the total (extent - r, where r is the input's
// remainder by the stride, or the stride when that is 0) split with the odd
// unit at the bottom and right. A stride of 0 stops.
Padding same_padding(const HeightWidth& input, const HeightWidth& kernel, const HeightWidth& stride,
                     const HeightWidth& dilation);

}  // namespace npu
