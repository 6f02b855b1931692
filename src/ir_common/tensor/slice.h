#pragma once
// Cutting a tensor down to the block that per-axis ranges select.

#include <cstdint>
#include <span>
#include <vector>

#include "ir_common/shape/tensor_shape.h"
#include "ir_common/tensor/tensor.h"
#include "utils/algo/ndarray.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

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

// Cuts the tensor, in place, to the block the ranges select (axes without a
// range keep their extent).
// - A StridedShape tensor is cut in its shape alone: each range restricts its
//   axis as the ranges before it left it and moves the offset to the first
//   kept element; no data moves. A step other than 1 is the error "step != 1
//   is not supported, use stride()", the ranges before it staying applied; a
//   range outside its axis stops.
// - Any other tensor has its data read as the scalar type of its element
//   type, cut by `plan_slice` and written back (`set_array_with_shape`) under
//   its shape with the sliced sizes. Errors: those of `plan_slice`, of the
//   typed read (a RawInt4 tensor) and of the write-back; a failure leaves the
//   tensor unchanged.
Result<void> slice(Tensor& tensor, std::span<const AxisRange> ranges);

// Cuts the array `array` (the tensor's data) by one range per axis and
// installs it with `set_array_with_shape` under `shape`.
template <typename T>
Result<void> slice_array(Tensor& tensor, std::span<const StridedRange> ranges, TensorShape shape,
                         NdView<T> array);

}  // namespace npu
