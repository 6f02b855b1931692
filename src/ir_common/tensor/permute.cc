#include "ir_common/tensor/permute.h"

#include <vector>

#include "ir_common/tensor/scalar_dispatch.h"
#include "ir_common/tensor/set_array.h"
#include "ir_common/tensor/tensor.h"
#include "ir_common/tensor/typed_view.h"
#include "utils/core/text.h"

namespace npu {
namespace {

std::vector<AxisTagSize> flattened(const BufferShape& shape) {
  std::vector<AxisTagSize> out;
  for (const auto* list : shape.axis_lists()) out.insert(out.end(), list->begin(), list->end());
  return out;
}

// Writes the data of `tensor`, read as T and rearranged by `arrange`, under
// the shape that `make_shape` gives once the data could be read; the tensor
// keeps its shape when this fails.
template <typename S, typename F>
Result<void> rewrite(Tensor& tensor, S&& make_shape, F&& arrange) {
  return visit_scalar(tensor.element_type.kind(), [&]<typename T>(Scalar<T>) -> Result<void> {
    DataView<T> data = NPU_TRY(data_view<T>(tensor));
    TensorShape shape = NPU_TRY(make_shape());
    TensorShape old = std::exchange(tensor.shape, std::move(shape));
    auto ok = set_array<T>(tensor, arrange(data.view));
    if (!ok) tensor.shape = std::move(old);
    return ok;
  });
}

}  // namespace

Result<void> permute_in_place(Tensor& tensor, std::span<const std::uint64_t> perm) {
  if (tensor.shape.is_strided()) return tensor.shape.permute(perm);
  // The data is read first, so that its refusal wins over the shape's.
  std::vector<std::size_t> axes(perm.begin(), perm.end());
  return rewrite(
      tensor, [&] { return tensor.shape.permuted(perm); },
      [&](auto view) { return view.permuted_axes(axes); });
}

Result<void> permute_to_buffer_shape(Tensor& tensor, BufferShape target) {
  auto form = tensor.shape.to_buffer_shape();
  if (!form) return fail("unsupported shape({})", disp(tensor.shape));
  if (flattened(*form) != flattened(target))
    return fail("incompatible axis sequence: {} != {}", disp(*form), disp(target));
  return rewrite(
      tensor, [&]() -> Result<TensorShape> { return TensorShape(std::move(target)); },
      [](auto view) { return view; });
}

Result<void> reshape(Tensor& tensor, TensorShape shape) {
  if (tensor.shape.aligned_volume() != shape.aligned_volume())
    return fail("invalid new shape({}) for {}", disp(shape), disp(tensor.shape));
  return tensor.shape.reshape(std::move(shape));
}

}  // namespace npu
