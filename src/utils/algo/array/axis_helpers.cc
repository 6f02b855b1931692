#include "utils/algo/array/axis_helpers.h"

#include <algorithm>

#include "utils/core/checked.h"
#include "utils/core/error.h"

namespace npu::utils {

std::vector<std::uint64_t> axes_to_usize(std::span<const std::int64_t> values) {
  std::vector<std::uint64_t> out;
  out.reserve(values.size());
  for (std::int64_t v : values) out.push_back(narrow<std::uint64_t>(v));
  return out;
}

namespace {

template <typename V>
std::vector<V> pick(std::span<const V> per_axis, std::span<const std::uint64_t> axes) {
  std::vector<V> out;
  out.reserve(axes.size());
  for (std::uint64_t a : axes) {
    check_index(a, per_axis.size());
    out.push_back(per_axis[a]);
  }
  return out;
}

}  // namespace

std::vector<std::uint64_t> dims_of_axes(std::span<const std::uint64_t> shape,
                                        std::span<const std::uint64_t> axes) {
  return pick(shape, axes);
}

std::vector<std::int64_t> strides_of_axes(std::span<const std::int64_t> strides,
                                          std::span<const std::uint64_t> axes) {
  return pick(strides, axes);
}

std::vector<std::uint64_t> collect_index_vec(std::uint64_t init,
                                             std::span<const std::uint64_t> lengths,
                                             std::size_t count) {
  std::vector<std::uint64_t> out;
  out.reserve(std::min(count, lengths.size() + 1));
  std::uint64_t current = init;
  std::size_t next = lengths.size();
  while (out.size() < count) {
    out.push_back(current);
    if (next == 0) break;
    --next;
    current = checked_mul(current, lengths[next]);
  }
  return out;
}

std::vector<std::uint64_t> strides_with_zero_axes(std::span<const std::uint64_t> positions,
                                                  std::span<const std::uint64_t> values,
                                                  std::uint64_t start, std::uint64_t end) {
  std::vector<std::uint64_t> out;
  if (end <= start) return out;
  out.reserve(end - start);
  std::size_t taken = 0;
  for (std::uint64_t p = start; p < end; ++p) {
    if (std::ranges::find(positions, p) != positions.end()) {
      out.push_back(0);
    } else {
      if (taken == values.size()) [[unlikely]]
        panic_missing();
      out.push_back(values[taken++]);
    }
  }
  return out;
}

std::vector<std::uint64_t> row_major_strides(std::span<const std::uint64_t> lengths) {
  std::vector<std::uint64_t> strides = collect_index_vec(1, lengths, lengths.size());
  std::ranges::reverse(strides);
  return strides;
}

namespace array_detail {
void check_removal(std::size_t ndim, std::uint64_t axis) {
  if (axis >= ndim) [[unlikely]]
    panic("removal index (is {}) should be < len (is {})", axis, ndim);
}
}  // namespace array_detail

}  // namespace npu::utils
