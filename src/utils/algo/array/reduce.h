#pragma once
// Reduction of an array over a set of its axes with a caller's combining
// function.
//
// Every output element is the left fold combine(...combine(combine(init, a),
// b)..., z) of the input elements that share its indices on the kept axes,
// taken in increasing row-major order of the input whatever its strides; no
// pairwise or blocked summation. Adjacent axes that are all reduced or all
// kept are merged into runs first, so that the walk over the input is as short
// in rank as the pattern of axes allows; the input is read once, front to
// back, from contiguous memory (a non-contiguous input is copied once).

#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "utils/algo/ndarray.h"

namespace npu::utils {

namespace array_detail {

// What a reduction walks: the runs of merged axes, the row-major strides of
// the input over them, the per-run output strides (0 on reduced runs) and the
// result shape.
struct ReducePlan {
  std::vector<std::uint64_t> run_sizes;
  std::vector<std::int64_t> input_strides;
  std::vector<std::int64_t> output_strides;
  std::vector<std::uint64_t> result_shape;
};
ReducePlan plan_reduction(std::span<const std::uint64_t> shape, std::span<const std::uint64_t> axes,
                          bool keep_dims);

}  // namespace array_detail

// Folds `input` over the axes listed in `axes` (used as a set: order and
// repetitions do not matter, and positions at or above the rank are ignored)
// starting every output element from `init`; combine(accumulator, element)
// returns the new accumulator. With a mask, holding one flag per input element
// in row-major order, only the elements whose flag is set are folded, and the
// elements past the end of a shorter mask are not folded. The result drops the
// reduced axes, or keeps them with length 1 when `keep_dims` is set.
template <typename T, typename F>
NdArray<T> reduce_array(NdView<T> input, std::span<const std::uint64_t> axes,
                        std::type_identity_t<T> init, F&& combine,
                        std::optional<std::span<const bool>> mask, bool keep_dims) {
  array_detail::ReducePlan plan = array_detail::plan_reduction(input.shape(), axes, keep_dims);
  NdArray<T> out = NdArray<T>::filled(plan.result_shape, init);

  std::optional<NdArray<T>> copy;
  const T* elements = nullptr;
  if (auto slice = input.as_slice()) {
    elements = slice->data();
  } else {
    copy.emplace(input.to_owned());
    elements = copy->as_slice().data();
  }
  T* result = out.as_slice().data();

  nd_detail::RowPlan rows =
      nd_detail::plan_rows(plan.run_sizes, {plan.input_strides, plan.output_strides});
  const std::int64_t si = rows.row_strides[0];
  const std::int64_t so = rows.row_strides[1];
  // The input offsets are row-major over the whole input: they are the
  // element numbers that the mask is indexed by.
  nd_detail::walk_rows(rows, [&](const auto& off, std::uint64_t n) {
    const T* x = elements + off[0];
    T* o = result + off[1];
    std::int64_t xi = 0;
    std::int64_t oi = 0;
    if (!mask) {
      for (std::uint64_t i = 0; i < n; ++i, xi += si, oi += so) o[oi] = combine(o[oi], x[xi]);
      return;
    }
    for (std::uint64_t i = 0; i < n; ++i, xi += si, oi += so) {
      const auto flag = static_cast<std::uint64_t>(off[0] + xi);
      if (flag >= mask->size()) return;
      if ((*mask)[flag]) o[oi] = combine(o[oi], x[xi]);
    }
  });
  return out;
}

template <typename T, typename F>
NdArray<T> reduce_array(NdView<T> input, std::initializer_list<std::uint64_t> axes,
                        std::type_identity_t<T> init, F&& combine,
                        std::optional<std::span<const bool>> mask, bool keep_dims) {
  return reduce_array(input, std::span<const std::uint64_t>(axes.begin(), axes.size()), init,
                      std::forward<F>(combine), mask, keep_dims);
}

}  // namespace npu::utils
