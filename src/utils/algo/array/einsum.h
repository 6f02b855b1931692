#pragma once
// Einsum over arrays whose axes carry integer labels.
//
// Two labelled operands are brought to one axis order, the output labels
// first and the contracted labels (every other label) after them; a label that
// one operand lacks becomes a broadcast axis (stride 0) of it, so no element is
// ever copied. For every output position a caller's combine function receives
// the block of each operand that meets there (length 1 on the output axes, the
// contracted axes whole, in contraction order) and returns that position's
// value (`contract`) or its fixed-length list of values (`contract_vectors`).
// The einsum itself does no arithmetic; the positions are spread over the
// data-parallel thread pool, each written by exactly one call, so the result
// does not depend on the number of threads.
//
//   // A matrix product: labels 0 and 2 stay, label 1 is summed.
//   Einsum<float> e(LabeledArray<float>(a.view(), {0, 1}),
//                   LabeledArray<float>(b.view(), {1, 2}), {0, 2});
//   NdArray<float> c = std::move(e).contract([](NdView<float> x, NdView<float> y) {
//     float sum = 0;
//     zip_for_each(x, y, [&](float p, float q) { sum += p * q; });
//     return sum;
//   });

#include <cstdint>
#include <functional>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "utils/algo/ndarray.h"
#include "utils/core/record.h"
#include "utils/core/text.h"

namespace npu::utils {

// A label and the length of its axis.
using LabelLength = std::pair<std::uint64_t, std::uint64_t>;

// Adds a broadcast axis (stride 0) of length `len` at position `index` (equal
// to the rank to append it).
template <typename E>
void insert_axis_dyn(NdViewOf<E>& view, std::uint64_t index, std::uint64_t len) {
  view = view.insert_axis(static_cast<std::size_t>(index), len);
}

// Reorders the axes: new axis i is old axis axes[i]. Panics unless `axes` is a
// permutation of the view's axes.
template <typename E>
void permute_axes_dyn(NdViewOf<E>& view, std::span<const std::uint64_t> axes) {
  std::vector<std::size_t> order(axes.begin(), axes.end());
  view = view.permuted_axes(order);
}

// The shapes with which a contraction cuts its result and its operands.
struct ChunkShapes {
  std::vector<std::uint64_t> grid;
  std::vector<std::uint64_t> result_block;
  std::vector<std::uint64_t> operand_block;
  NPU_RECORD(ChunkShapes, grid, result_block, operand_block)
};

// For output lengths o (n of them) and contracted lengths c (k of them): with
// i the first j at which the product of the first j output lengths reaches
// `bound` (n when none does; every running product is overflow-checked), the
// grid is o followed by k ones, the result block i ones, o from position i on
// and k ones, and the operand block i ones, o from position i on and c.
ChunkShapes chunk_shapes(std::span<const std::uint64_t> output,
                         std::span<const std::uint64_t> contracted, std::uint64_t bound);

namespace array_detail {

struct LabelOrder {
  std::vector<std::uint64_t> appended;   // lengths of the broadcast axes to append
  std::vector<std::size_t> permutation;  // new axis i is old axis permutation[i]
  std::vector<std::uint64_t> labels;     // the labels afterwards
};
LabelOrder plan_label_order(std::span<const std::uint64_t> labels,
                            std::span<const std::uint64_t> shape,
                            std::span<const LabelLength> target);
void check_label_count(std::size_t rank, std::size_t labels);
void check_output_labels(std::span<const std::uint64_t> lhs, std::span<const std::uint64_t> rhs,
                         std::span<const std::uint64_t> output);
void check_contraction_order(std::span<const std::uint64_t> lhs, std::span<const std::uint64_t> rhs,
                             std::span<const std::uint64_t> output,
                             std::span<const std::uint64_t> order, const std::string& einsum);
std::vector<LabelLength> axis_lengths(std::span<const std::uint64_t> lhs_labels,
                                      std::span<const std::uint64_t> lhs_shape,
                                      std::span<const std::uint64_t> rhs_labels,
                                      std::span<const std::uint64_t> rhs_shape,
                                      std::span<const std::uint64_t> output,
                                      const std::optional<std::vector<std::uint64_t>>& order);
void check_grids(std::span<const std::uint64_t> lhs, std::span<const std::uint64_t> rhs,
                 std::span<const std::uint64_t> grid);
[[noreturn]] void width_mismatch(std::size_t got, std::uint64_t width);
// Runs body(begin, end) over pieces of [0, count) on the data-parallel pool
// and waits; a panic in any piece reaches the caller.
void parallel_for(std::uint64_t count,
                  const std::function<void(std::uint64_t, std::uint64_t)>& body);

}  // namespace array_detail

// A read-only view whose axes carry one label each.
template <typename T>
struct LabeledArray {
  NdView<T> view;
  std::vector<std::uint64_t> labels;

  // Panics with an equality assertion (rank, label count) unless there is
  // one label per axis.
  LabeledArray(NdView<T> view, std::vector<std::uint64_t> labels)
      : view(std::move(view)), labels(std::move(labels)) {
    array_detail::check_label_count(this->view.ndim(), this->labels.size());
  }

  // Brings the array to the label order of `target`: a broadcast axis of the
  // target's length for every label it lacks, then its axes permuted so that
  // axis i carries target label i. Panics with "invalid permutation from:
  // {labels}, to {target labels}" when its labels (with the added ones) are not
  // a rearrangement of the target's, and when a label it has carries another
  // length than the target gives; the array is then unchanged.
  void to_label_order(std::span<const LabelLength> target) {
    array_detail::LabelOrder plan = array_detail::plan_label_order(labels, view.shape(), target);
    NdView<T> aligned = view;
    for (std::uint64_t len : plan.appended) insert_axis_dyn(aligned, aligned.ndim(), len);
    view = aligned.permuted_axes(plan.permutation);
    labels = std::move(plan.labels);
  }
};

// Debug text: the label list alone.
template <typename T>
void npu_debug(std::string& out, const LabeledArray<T>& array) {
  write_debug(out, array.labels);
}

template <typename T>
struct Einsum {
  LabeledArray<T> lhs;
  LabeledArray<T> rhs;
  std::vector<std::uint64_t> output_equation;
  std::optional<std::vector<std::uint64_t>> contraction_order;
  NPU_RECORD(Einsum, lhs, rhs, output_equation, contraction_order)

  // Panics with "invalid output axis: {label}" for the first output label that
  // neither operand carries.
  Einsum(LabeledArray<T> lhs, LabeledArray<T> rhs, std::vector<std::uint64_t> output_equation)
      : lhs(std::move(lhs)), rhs(std::move(rhs)), output_equation(std::move(output_equation)) {
    array_detail::check_output_labels(this->lhs.labels, this->rhs.labels, this->output_equation);
  }

  // Sets the order in which the contracted labels nest (first outermost).
  // Panics with an equality assertion of the two label sets and the message
  // "invalid Einsum: {einsum}" unless the labels of the operands are exactly
  // the output labels together with `order`.
  Einsum with_contraction_order(std::vector<std::uint64_t> order) && {
    array_detail::check_contraction_order(lhs.labels, rhs.labels, output_equation, order,
                                          to_debug(*this));
    contraction_order = std::move(order);
    return std::move(*this);
  }

  // The output labels and then the contracted labels (the contraction order,
  // or by default the labels of lhs and then of rhs at their first occurrence),
  // each with its length, taken from lhs where lhs has the label.
  std::vector<LabelLength> axis_lengths() const {
    return array_detail::axis_lengths(lhs.labels, lhs.view.shape(), rhs.labels, rhs.view.shape(),
                                      output_equation, contraction_order);
  }

  // One value per output position: combine(lhs block, rhs block). The result
  // has the output labels' lengths, in output order (rank 0 without output
  // labels).
  template <typename F>
  auto contract(F&& combine) &&;

  // `width` values per output position, stored along an extra last axis:
  // combine returns a contiguous range of exactly `width` values (another
  // number panics). The blocks end in an axis of length 1. With a width of 0
  // the result is empty and combine is never called.
  template <typename F>
  auto contract_vectors(F&& combine, std::uint64_t width) &&;

 private:
  struct Aligned {
    NdView<T> lhs;
    NdView<T> rhs;
    std::vector<std::uint64_t> output_lengths;
    ChunkShapes shapes;
  };
  Aligned align() && {
    std::vector<LabelLength> order = axis_lengths();
    lhs.to_label_order(order);
    rhs.to_label_order(order);
    const std::size_t n = output_equation.size();
    std::vector<std::uint64_t> output;
    std::vector<std::uint64_t> contracted;
    for (std::size_t i = 0; i < order.size(); ++i)
      (i < n ? output : contracted).push_back(order[i].second);
    ChunkShapes shapes = chunk_shapes(output, contracted, ~std::uint64_t{0});
    return {std::move(lhs.view), std::move(rhs.view), std::move(output), std::move(shapes)};
  }
};

template <typename T>
template <typename F>
auto Einsum<T>::contract(F&& combine) && {
  using U = std::remove_cvref_t<std::invoke_result_t<F&, const NdView<T>&, const NdView<T>&>>;
  Aligned a = std::move(*this).align();
  NdArray<U> result(a.shapes.grid);
  ExactChunks<const T> lhs_blocks = a.lhs.exact_chunks(a.shapes.operand_block);
  ExactChunks<const T> rhs_blocks = a.rhs.exact_chunks(a.shapes.operand_block);
  array_detail::check_grids(lhs_blocks.grid(), rhs_blocks.grid(), result.shape());
  // The result block of a position is its one element, at the position's
  // row-major number.
  U* out = result.as_slice().data();
  array_detail::parallel_for(lhs_blocks.count(), [&](std::uint64_t begin, std::uint64_t end) {
    for (std::uint64_t p = begin; p < end; ++p)
      out[p] = combine(lhs_blocks.chunk(p), rhs_blocks.chunk(p));
  });
  return std::move(result).into_shape(a.output_lengths);
}

template <typename T>
template <typename F>
auto Einsum<T>::contract_vectors(F&& combine, std::uint64_t width) && {
  using R = std::remove_cvref_t<std::invoke_result_t<F&, const NdView<T>&, const NdView<T>&>>;
  static_assert(std::ranges::contiguous_range<R>, "combine must return a contiguous range");
  using U = std::remove_cvref_t<std::ranges::range_value_t<R>>;
  Aligned a = std::move(*this).align();
  std::vector<std::uint64_t> shape = a.output_lengths;
  shape.push_back(width);
  if (width == 0) return NdArray<U>::zeros(shape);

  insert_axis_dyn(a.lhs, a.lhs.ndim(), 1);
  insert_axis_dyn(a.rhs, a.rhs.ndim(), 1);
  a.shapes.operand_block.push_back(1);
  NdArray<U> result(shape);
  ExactChunks<const T> lhs_blocks = a.lhs.exact_chunks(a.shapes.operand_block);
  ExactChunks<const T> rhs_blocks = a.rhs.exact_chunks(a.shapes.operand_block);
  std::vector<std::uint64_t> grid = a.shapes.grid;
  grid.push_back(1);
  array_detail::check_grids(lhs_blocks.grid(), rhs_blocks.grid(), grid);
  // The result block of a position is the row of `width` elements at its
  // row-major number.
  U* out = result.as_slice().data();
  array_detail::parallel_for(lhs_blocks.count(), [&](std::uint64_t begin, std::uint64_t end) {
    for (std::uint64_t p = begin; p < end; ++p) {
      R values = combine(lhs_blocks.chunk(p), rhs_blocks.chunk(p));
      const auto n = static_cast<std::size_t>(std::ranges::size(values));
      if (n != width) [[unlikely]]
        array_detail::width_mismatch(n, width);
      std::ranges::copy(values, out + p * width);
    }
  });
  return result;
}

}  // namespace npu::utils
