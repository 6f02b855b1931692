#include "ir_common/tensor/typed_view.h"

#include <type_traits>

#include "ir_common/shape_with_stride.h"
#include "utils/core/text.h"

namespace npu {
namespace {

// The memory view of a shape as the buffer views take it.
ShapeWithStride memory_view(const ArrayLayout& layout) {
  return {layout.sizes, layout.strides};
}

template <typename T>
Result<void> check_type(const Tensor& tensor) {
  if (!tensor.element_type.is_representable<T>())
    return std::unexpected(type_reference_error<T>(tensor.element_type));
  return {};
}

Result<ArrayLayout> aligned_layout(const Tensor& tensor) {
  if (tensor.shape.is_projection())
    return fail("ProjectionShape does not support aligned array view.");
  return tensor.shape.aligned_stride_shape();
}

}  // namespace

template <typename T>
Error type_reference_error(const ElementType& type) {
  return Error::format("Invalid type reference of `{}` to tensor of type `{}`",
                       scalar_type_name<T>(), dbg(type));
}

template <typename T>
Result<NdView<T>> array_view(const Tensor& tensor) {
  NPU_TRY(check_type<T>(tensor));
  ArrayLayout layout = tensor.shape.array_view();
  return tensor.buffer.array_view<T>(memory_view(layout), layout.offset);
}

template <typename T>
Result<NdViewMut<T>> array_view_mut(Tensor& tensor) {
  NPU_TRY(check_type<T>(tensor));
  ArrayLayout layout = tensor.shape.array_view();
  return tensor.buffer.array_view_mut<T>(memory_view(layout), layout.offset);
}

template <typename T>
Result<NdView<T>> aligned_array_view(const Tensor& tensor) {
  NPU_TRY(check_type<T>(tensor));
  ArrayLayout layout = NPU_TRY(aligned_layout(tensor));
  return tensor.buffer.array_view<T>(memory_view(layout), layout.offset);
}

template <typename T>
Result<NdViewMut<T>> aligned_array_view_mut(Tensor& tensor) {
  NPU_TRY(check_type<T>(tensor));
  ArrayLayout layout = NPU_TRY(aligned_layout(tensor));
  return tensor.buffer.array_view_mut<T>(memory_view(layout), layout.offset);
}

Result<NdArray<i4>> packed_i4_view(const Tensor& tensor) {
  if (!tensor.element_type.is_int4())
    return std::unexpected(type_reference_error<i4>(tensor.element_type));
  ArrayLayout layout = tensor.shape.array_view();
  return tensor.buffer.unpack_i4_array(memory_view(layout), layout.offset);
}

template <typename T>
Result<DataView<T>> data_view(const Tensor& tensor) {
  if (tensor.element_type.is_int4()) {
    if constexpr (std::is_same_v<T, i4>) {
      NdArray<i4> values = NPU_TRY(packed_i4_view(tensor));
      DataView<T> out{Buffer(), std::move(values), {}};
      out.view = out.unpacked.view();
      return out;
    } else {
      return std::unexpected(type_reference_error<T>(tensor.element_type));
    }
  }
  NdView<T> view = NPU_TRY(array_view<T>(tensor));
  return DataView<T>{tensor.buffer, NdArray<T>(), view};
}

template <typename T>
Result<NdArray<T>> to_array(const Tensor& tensor) {
  if constexpr (std::is_same_v<T, i4>) {
    if (tensor.element_type.is_int4()) return packed_i4_view(tensor);
  }
  DataView<T> data = NPU_TRY(data_view<T>(tensor));
  return data.view.to_owned();
}

#define NPU_SCALAR_TYPE(T, name)                                    \
  template Error type_reference_error<T>(const ElementType&);       \
  template Result<NdView<T>> array_view<T>(const Tensor&);          \
  template Result<NdViewMut<T>> array_view_mut<T>(Tensor&);         \
  template Result<NdView<T>> aligned_array_view<T>(const Tensor&);  \
  template Result<NdViewMut<T>> aligned_array_view_mut<T>(Tensor&); \
  template Result<NdArray<T>> to_array<T>(const Tensor&);           \
  template Result<DataView<T>> data_view<T>(const Tensor&);
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE

}  // namespace npu
