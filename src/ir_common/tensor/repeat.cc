#include "ir_common/tensor/repeat.h"

#include <cmath>
#include <vector>

#include "utils/checked.h"

namespace npu {

template <typename T>
Result<NdArray<T>> repeat_array(NdView<T> array, std::size_t axis, std::uint64_t count) {
  if (count == 0) return fail("unsupported operation");
  if (axis >= array.ndim()) return fail("out of bounds indexing");
  std::vector<std::uint64_t> shape(array.shape().begin(), array.shape().end());
  const std::uint64_t n = shape[axis];
  auto len = try_mul(n, count);
  if (!len || *len > static_cast<std::uint64_t>(INT64_MAX)) return fail("arithmetic overflow");
  shape[axis] = *len;
  std::uint64_t total = 1;
  for (std::uint64_t d : shape) {
    auto t = try_mul(total, d);
    if (!t || *t > static_cast<std::uint64_t>(INT64_MAX)) return fail("arithmetic overflow");
    total = *t;
  }
  NdArray<T> out(shape);
  if (n == 0) return out;
  NdViewMut<T> dst = out.view_mut();
  const auto step = static_cast<std::int64_t>(n);
  for (std::uint64_t k = 0; k < count; ++k) {
    const auto first = static_cast<std::int64_t>(k) * step;
    dst.slice_axis(axis, {first, first + step, 1}).assign(array);
  }
  return out;
}

template <typename T>
NdArray<T> expand_diagonal_array(NdView<T> array, std::size_t a, std::size_t b,
                                 std::span<const std::uint64_t> sizes, T fill) {
  const std::uint64_t sa = array.len_of(a);
  const std::uint64_t sb = array.len_of(b);
  std::vector<std::uint64_t> source(sizes.size());
  return NdArray<T>::from_fn(sizes, [&](std::span<const std::uint64_t> i) -> T {
    if (i[a] != i[b]) return fill;
    std::copy(i.begin(), i.end(), source.begin());
    source[a] %= sa;
    source[b] %= sb;
    return array.at(source);
  });
}

std::pair<double, double> real_range(NdView<double> values) {
  NPU_ASSERT(!values.is_empty());
  // Order with NaN above every number.
  auto less = [](double x, double y) { return !std::isnan(x) && (std::isnan(y) || x < y); };
  double min = *values.data();
  double max = min;
  values.for_each([&](double v) {
    if (less(v, min)) min = v;
    if (!less(v, max)) max = v;
  });
  return {min, max};
}

#define NPU_SCALAR_TYPE(T, name)                                                      \
  template Result<NdArray<T>> repeat_array<T>(NdView<T>, std::size_t, std::uint64_t); \
  template NdArray<T> expand_diagonal_array<T>(NdView<T>, std::size_t, std::size_t,   \
                                               std::span<const std::uint64_t>, T);
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE

}  // namespace npu
