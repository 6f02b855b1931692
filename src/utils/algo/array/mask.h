#pragma once
// Masking of n-dimensional arrays: a copy in which the positions at the ends
// of the axes hold a fill value.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "utils/algo/ndarray.h"
#include "utils/core/error.h"

namespace npu::utils {

// The masking of one axis: (before, after), the number of positions masked at
// its start and at its end.
using MaskPair = std::pair<std::int64_t, std::int64_t>;

namespace array_detail {
// The window of kept positions, or nothing when an axis keeps none. Checks
// the masking against the shape.
Result<std::optional<std::vector<StridedRange>>> plan_mask(std::span<const std::uint64_t> shape,
                                                           std::span<const MaskPair> masking);
}  // namespace array_detail

// A new row-major array of the input's shape: the element at index i is the
// input element at i when before <= i < length - after holds on every axis,
// and `value` otherwise. A negative amount masks nothing at its end. Errors: a
// masking list whose length differs from the rank ("the length of masking
// should be equal to the number of dimensions {rank}, but was {pairs}"), and
// before + after above an axis length ("the masking {list} should not exceed
// shape {lengths}").
template <typename T>
Result<NdArray<T>> mask_array(NdView<T> array, std::span<const MaskPair> masking,
                              std::type_identity_t<T> value) {
  auto window = NPU_TRY(array_detail::plan_mask(array.shape(), masking));
  NdArray<T> out = NdArray<T>::filled(array.shape(), value);
  if (window) out.view_mut().slice(*window).assign(array.slice(*window));
  return out;
}

}  // namespace npu::utils
