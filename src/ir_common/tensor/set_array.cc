#include "ir_common/tensor/set_array.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "ir_common/tensor/shape_helpers.h"
#include "ir_common/tensor/typed_view.h"
#include "utils/core/text.h"

namespace npu {
namespace {

// Copies `src` into `dst` (equal shapes). When the innermost axis of `src` is
// not contiguous (a transposed or permuted source), the copy runs in tiles
// over the innermost axis and the axis along which `src` is contiguous, so
// that both sides stay in cache.
template <typename T>
void assign_tiled(NdViewMut<T> dst, NdView<T> src) {
  const std::size_t n = src.ndim();
  constexpr std::int64_t kTile = 64;
  if (n < 2 || src.strides()[n - 1] == 1 || src.len_of(n - 1) <= kTile) {
    dst.assign(src);
    return;
  }
  std::size_t k = n;
  for (std::size_t a = 0; a + 1 < n; ++a) {
    if (src.len_of(a) < 2) continue;
    auto magnitude = [&](std::size_t i) { return std::abs(src.strides()[i]); };
    if (k == n || magnitude(a) < magnitude(k)) k = a;
  }
  if (k == n || std::abs(src.strides()[k]) >= std::abs(src.strides()[n - 1])) {
    dst.assign(src);
    return;
  }
  std::vector<StridedRange> ranges(n);
  const auto rows = static_cast<std::int64_t>(src.len_of(k));
  const auto cols = static_cast<std::int64_t>(src.len_of(n - 1));
  for (std::int64_t i = 0; i < rows; i += kTile) {
    ranges[k] = {i, std::min(i + kTile, rows), 1};
    for (std::int64_t j = 0; j < cols; j += kTile) {
      ranges[n - 1] = {j, std::min(j + kTile, cols), 1};
      dst.slice(ranges).assign(src.slice(ranges));
    }
  }
}

// Gives `target` fresh zeroed storage for its shape and writes `array` into
// it through the typed view.
template <typename T>
Result<void> write_into(Tensor& target, NdView<T> array) {
  target.buffer = Buffer::create(target.size_in_bytes());
  NdViewMut<T> view = NPU_TRY(array_view_mut<T>(target));
  if (std::ranges::equal(view.shape(), array.shape())) {
    assign_tiled<T>(view, array);
  } else if (array.ndim() == 0) {
    view.fill(*array.data());
  } else {
    NdView<T> broadcast = NPU_TRY(array.try_broadcast(view.shape()));
    view.assign(broadcast);
  }
  return {};
}

// Validates the new shape and data and only then gives them to `tensor`.
Result<void> commit(Tensor& tensor, Tensor& candidate) {
  NPU_TRY(candidate.validate());
  tensor.shape = std::move(candidate.shape);
  tensor.buffer = std::move(candidate.buffer);
  return {};
}

template <typename T>
Result<void> write_with_shape(Tensor& tensor, TensorShape shape, NdView<T> array) {
  Tensor candidate(std::move(shape), tensor.element_type);
  if (tensor.element_type.is_int4()) {
    if constexpr (!std::is_same_v<T, i4>) {
      return fail("TypeId::of::<A>() ({}) != TypeId::of::<i4>() ({})", scalar_type_name<T>(),
                  scalar_type_name<i4>());
    } else {
      // One value per byte in the tensor's layout, then packed.
      Tensor decoded(candidate.shape, ElementType::of(ElementKind::Int4Decoded,
                                                      *tensor.element_type.quantization_info()));
      NPU_TRY(write_into<i4>(decoded, array));
      candidate.buffer = Buffer::pack_i4(decoded.buffer.as_slice());
      return commit(tensor, candidate);
    }
  }
  NPU_TRY(write_into<T>(candidate, array));
  return commit(tensor, candidate);
}

}  // namespace

template <typename T>
Result<void> set_array(Tensor& tensor, NdView<T> array) {
  TensorShape shape = tensor.shape;
  NPU_TRY(shape.set_sizes(array.shape()));
  return write_with_shape<T>(tensor, std::move(shape), array);
}

template <typename T>
Result<void> set_array_with_shape(Tensor& tensor, TensorShape shape, NdView<T> array) {
  if (tensor.element_type.is_int4() || !is_dense(shape)) return set_array<T>(tensor, array);
  return write_with_shape<T>(tensor, std::move(shape), array);
}

void set_shape(Tensor& tensor, TensorShape shape) {
  tensor.shape = std::move(shape);
}

std::uint64_t volume(const Tensor& tensor) {
  return tensor.shape.volume();
}

#define NPU_SCALAR_TYPE(T, name)                          \
  template Result<void> set_array<T>(Tensor&, NdView<T>); \
  template Result<void> set_array_with_shape<T>(Tensor&, TensorShape, NdView<T>);
#include "ir_common/scalar_types.def"
#include "ir_common/tensor/tensor.h"
#include "utils/algo/ndarray.h"
#undef NPU_SCALAR_TYPE

}  // namespace npu
