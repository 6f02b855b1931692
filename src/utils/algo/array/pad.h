#pragma once
// Constant padding and cropping of n-dimensional arrays.
//
// Every axis gets one signed pair (before, after): a positive amount adds that
// many elements holding the fill value at that end of the axis, a negative
// amount removes that many elements from that end. The result is a new
// row-major array; the input is only read.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "utils/algo/ndarray.h"
#include "utils/core/error.h"

namespace npu::utils {

// The padding of one axis: (before, after).
using PadPair = std::pair<std::int64_t, std::int64_t>;

// The output lengths: length + before + after for every axis, each addition
// overflow-checked. The two lists have one entry per axis.
std::vector<std::int64_t> pad_output_shape(std::span<const std::uint64_t> lengths,
                                           std::span<const PadPair> padding);

// The growing part (max(before, 0), max(after, 0)) and the cropping part
// (max(-before, 0), max(-after, 0)) of every pair, in axis order.
std::pair<std::vector<PadPair>, std::vector<PadPair>> split_padding(
    std::span<const PadPair> padding);

namespace array_detail {
// The output shape and, when some input element survives the crops, the
// windows of the output written and of the input kept.
struct PadPlan {
  std::vector<std::uint64_t> shape;
  bool keeps_elements = false;
  std::vector<StridedRange> written;
  std::vector<StridedRange> kept;
};
Result<PadPlan> plan_padding(std::span<const std::uint64_t> lengths,
                             std::span<const PadPair> padding);
}  // namespace array_detail

// The padded and cropped copy of `input`: the output element at index o is the
// input element at o - before (axis by axis) where that lies inside the input,
// and `value` everywhere else. Errors: a padding list whose length differs from
// the rank ("the length of padding should be equal to the number of
// dimensions, {rank}, but was {pairs} "), and an output length below 1
// ("output shape ({lengths}) should be positive").
template <typename T>
Result<NdArray<T>> pad_array(NdView<T> input, std::span<const PadPair> padding,
                             std::type_identity_t<T> value) {
  auto plan = NPU_TRY(array_detail::plan_padding(input.shape(), padding));
  NdArray<T> out = NdArray<T>::filled(plan.shape, value);
  if (plan.keeps_elements) out.view_mut().slice(plan.written).assign(input.slice(plan.kept));
  return out;
}

}  // namespace npu::utils
