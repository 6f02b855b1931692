#include "ir_common/tensor/repeat.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "ir_common/tensor/fill_value.h"
#include "ir_common/tensor/quantize.h"
#include "ir_common/tensor/scalar_dispatch.h"
#include "ir_common/tensor/set_array.h"
#include "ir_common/tensor/typed_view.h"
#include "utils/core/checked.h"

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

Result<void> repeat_along_axis(Tensor& tensor, std::uint8_t axis, std::uint64_t count) {
  return visit_scalar(tensor.element_type.kind(), [&]<typename T>(Scalar<T>) -> Result<void> {
    DataView<T> data = NPU_TRY(data_view<T>(tensor));
    NdArray<T> joined = NPU_TRY(repeat_array<T>(data.view, axis, count));
    return set_array<T>(tensor, joined.view());
  });
}

Result<void> expand_diagonal(Tensor& tensor, std::uint8_t a, std::uint8_t b, std::uint64_t g) {
  const std::uint64_t sa = tensor.shape.index(a);
  const std::uint64_t sb = tensor.shape.index(b);
  std::vector<std::uint64_t> sizes = tensor.shape.unaligned_sizes();
  for (std::uint8_t axis : {a, b}) {
    check_index(axis, sizes.size());
  }
  sizes[a] = checked_mul(g, sa);
  sizes[b] = checked_mul(g, sb);
  std::vector<std::int32_t> zero_points = tensor.element_type.zero_points();
  if (std::ranges::adjacent_find(zero_points, std::not_equal_to<>()) != zero_points.end())
    return fail("all the zero-points should be the same");
  return visit_scalar(tensor.element_type.kind(), [&]<typename T>(Scalar<T>) -> Result<void> {
    const T fill = zero_fill_value<T>(tensor.element_type);
    DataView<T> data = NPU_TRY(data_view<T>(tensor));
    NdArray<T> expanded = expand_diagonal_array<T>(data.view, a, b, sizes, fill);
    return set_array<T>(tensor, expanded.view());
  });
}

std::pair<double, double> value_range(const Tensor& tensor) {
  const ElementType& type = tensor.element_type;
  if (tensor.buffer.empty()) {
    if (type.is_raw_int4() || type.is_raw_int8() || type.is_raw_uint8() || type.is_raw_int16() ||
        type.is_raw_int32() || type.is_raw_int64())
      panic("internal error: entered unreachable code");
    return type.value_range();
  }
  const std::uint64_t expected = tensor.size_in_bytes();
  if (tensor.buffer.size() != expected) panic_not_equal(tensor.buffer.size(), expected);
  NdArray<double> values = unwrap(dequantize(tensor));
  return real_range(values);
}

void append_broadcast_axis(Tensor& tensor, std::uint64_t size, AxisTag tag) {
  auto* strided = tensor.shape.get_if<StridedShape>();
  if (strided == nullptr) panic("not implemented");
  strided->push_broadcast_axis(size, std::move(tag));
}

#define NPU_SCALAR_TYPE(T, name)                                                      \
  template Result<NdArray<T>> repeat_array<T>(NdView<T>, std::size_t, std::uint64_t); \
  template NdArray<T> expand_diagonal_array<T>(NdView<T>, std::size_t, std::size_t,   \
                                               std::span<const std::uint64_t>, T);
#include "ir_common/scalar_types.def"
#include "ir_common/tensor/tensor.h"
#include "utils/algo/ndarray.h"
#undef NPU_SCALAR_TYPE

}  // namespace npu
