#pragma once
// Cutting a tensor down to the block that per-axis ranges select.

#include <cstdint>
#include <span>
#include <vector>

#include "ir_common/shape/tensor_shape.h"
#include "utils/error.h"
#include "utils/ndarray.h"
#include "utils/record.h"

namespace npu {

// One requested range: on axis `axis`, `size` elements from `start` on,
// `step` apart (negative: the kept elements lie below start, in that order).
struct AxisRange {
  std::uint8_t axis = 0;
  std::uint64_t start = 0;
  std::uint64_t size = 0;
  std::int64_t step = 1;
  NPU_RECORD(AxisRange, axis, start, size, step)
};

// The per-axis cuts of a tensor of stored sizes `sizes` and the sizes that
// remain. An axis without a range keeps its full extent; a later range of an
// axis replaces an earlier one. A start past the last element is moved onto
// it. Errors: a range longer than its axis ("sliced size must be smaller or
// equal to original size"), a step of 0 and kept elements outside the axis.
// An axis position beyond the sizes stops.
struct SlicePlan {
  std::vector<StridedRange> ranges;
  std::vector<std::uint64_t> sizes;
};
Result<SlicePlan> plan_slice(std::span<const std::uint64_t> sizes,
                             std::span<const AxisRange> ranges);

}  // namespace npu
