#pragma once
// Strided slicing of n-dimensional arrays: one StridedRange per axis keeps the
// positions start, start + step, ... before end (a negative step walks from
// end - 1 down to start, reversing the axis); the kept elements come back as a
// new row-major array.

#include <cstdint>
#include <span>

#include "utils/algo/ndarray.h"
#include "utils/core/error.h"

namespace npu::utils {

// The number of positions start, start + step, ... below end of a range with
// an end and a positive step: 0 when end <= start, else
// (end - start - 1) / step + 1, every operation overflow-checked. A range
// without an end panics as a missing value.
std::int64_t strided_len(const StridedRange& range);

namespace array_detail {
// Whether the ranges fit the shape: one range per axis, no step of 0, every
// start and end (negative ones counted from the end of the axis) within
// [0, length].
Result<void> check_strided_ranges(std::span<const std::uint64_t> shape,
                                  std::span<const StridedRange> ranges);
}  // namespace array_detail

// The elements that the ranges keep, as a new row-major array. Ranges that do
// not fit the array are reported as errors, before anything is read.
template <typename T>
Result<NdArray<T>> strided_slice_array(NdView<T> array, std::span<const StridedRange> ranges) {
  NPU_TRY(array_detail::check_strided_ranges(array.shape(), ranges));
  return array.slice(ranges).to_owned();
}

}  // namespace npu::utils
