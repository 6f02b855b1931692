#pragma once
// Conversions and rearrangements of the per-axis lists of arrays: signed to
// unsigned axis lists, the lengths and strides of chosen axes of a view, the
// running products behind row-major strides, the strides of merged axis runs
// with zeros on reduced runs, and the removal of an axis from a view.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "utils/algo/ndarray.h"

namespace npu::utils {

// The values unchanged as unsigned numbers; a negative value panics as a
// failed integer conversion.
std::vector<std::uint64_t> axes_to_usize(std::span<const std::int64_t> values);

// The length of every listed axis, in list order; a position at or above the
// rank panics with "index out of bounds: the len is {rank} but the index is {axis}".
std::vector<std::uint64_t> dims_of_axes(std::span<const std::uint64_t> shape,
                                        std::span<const std::uint64_t> axes);
// The stride of every listed axis, in list order, signed as stored.
std::vector<std::int64_t> strides_of_axes(std::span<const std::int64_t> strides,
                                          std::span<const std::uint64_t> axes);
template <typename E>
std::vector<std::uint64_t> dims_of_axes(const NdViewOf<E>& view,
                                        std::span<const std::uint64_t> axes) {
  return dims_of_axes(view.shape(), axes);
}
template <typename E>
std::vector<std::int64_t> strides_of_axes(const NdViewOf<E>& view,
                                          std::span<const std::uint64_t> axes) {
  return strides_of_axes(view.strides(), axes);
}

// At most `count` running products of `lengths` taken from the last entry
// backwards, starting at `init`: init, init * l[n-1], init * l[n-1] * l[n-2], ...
// Production ends early when the lengths run out. The product after the last
// value returned is formed too (and overflow-checked), then dropped.
std::vector<std::uint64_t> collect_index_vec(std::uint64_t init,
                                             std::span<const std::uint64_t> lengths,
                                             std::size_t count);

// One value per position p of [start, end): 0 when p is among `positions`,
// otherwise the next unused entry of `values`. Running out of values panics.
std::vector<std::uint64_t> strides_with_zero_axes(std::span<const std::uint64_t> positions,
                                                  std::span<const std::uint64_t> values,
                                                  std::uint64_t start, std::uint64_t end);

// The row-major strides of `lengths` (last dimension 1). The product of all
// lengths is checked for overflow too, although no stride holds it.
std::vector<std::uint64_t> row_major_strides(std::span<const std::uint64_t> lengths);

// Removes `axis` from the view, which then presents the elements at index 0
// along it. Panics, leaving the view unchanged, when the axis is not below the
// rank or has length 0 (the view would present elements it does not hold).
namespace array_detail {
void check_removal(std::size_t ndim, std::uint64_t axis);
}  // namespace array_detail
template <typename E>
void remove_axis_dyn(NdViewOf<E>& view, std::uint64_t axis) {
  array_detail::check_removal(view.ndim(), axis);
  view = view.index_axis(static_cast<std::size_t>(axis), 0);
}

}  // namespace npu::utils
