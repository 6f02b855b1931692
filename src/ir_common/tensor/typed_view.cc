#include "ir_common/tensor/typed_view.h"

#include <type_traits>

#include "ir_common/tensor/buffer_view.h"
#include "utils/text.h"

namespace npu {
namespace {

constexpr std::uint32_t bit(ElementKind kind) {
  return std::uint32_t{1} << static_cast<unsigned>(kind);
}

template <typename T>
constexpr std::uint32_t viewable_kinds() {
  using K = ElementKind;
  if constexpr (std::is_same_v<T, std::int8_t>) {
    return bit(K::Int8) | bit(K::Int4Decoded) | bit(K::RawInt8);
  } else if constexpr (std::is_same_v<T, std::int16_t>) {
    return bit(K::Int16) | bit(K::RawInt16);
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    return bit(K::Int32) | bit(K::RawInt32);
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return bit(K::RawInt64);
  } else if constexpr (std::is_same_v<T, std::uint8_t>) {
    return bit(K::Uint8) | bit(K::RawUint8);
  } else if constexpr (std::is_same_v<T, bool>) {
    return bit(K::Bool);
  } else if constexpr (std::is_same_v<T, float>) {
    return bit(K::Float32);
  } else if constexpr (std::is_same_v<T, double>) {
    return bit(K::Float64);
  } else if constexpr (std::is_same_v<T, f16>) {
    return bit(K::Float16);
  } else if constexpr (std::is_same_v<T, bf16>) {
    return bit(K::Bfloat16);
  } else if constexpr (std::is_same_v<T, i4>) {
    return bit(K::Int4Decoded);
  } else if constexpr (std::is_same_v<T, di4>) {
    return bit(K::DoubleInt4);
  } else if constexpr (std::is_same_v<T, f8_e4>) {
    return bit(K::Float8e4m3);
  } else if constexpr (std::is_same_v<T, f8_e5>) {
    return bit(K::Float8e5m2);
  } else {
    static_assert(!sizeof(T), "not a host scalar type");
  }
}

template <typename T>
Result<void> check_type(const Tensor& tensor) {
  if (!can_view_as<T>(tensor.element_type))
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
bool can_view_as(const ElementType& type) {
  return (viewable_kinds<T>() & bit(type.kind())) != 0;
}

template <typename T>
Error type_reference_error(const ElementType& type) {
  return Error::format("Invalid type reference of `{}` to tensor of type `{}`", scalar_name<T>(),
                       dbg(type));
}

template <typename T>
Result<NdView<T>> array_view(const Tensor& tensor) {
  if (auto ok = check_type<T>(tensor); !ok) return std::unexpected(ok.error());
  return tensor_detail::buffer_view<T>(tensor.buffer, tensor.shape.array_view());
}

template <typename T>
Result<NdViewMut<T>> array_view_mut(Tensor& tensor) {
  if (auto ok = check_type<T>(tensor); !ok) return std::unexpected(ok.error());
  return tensor_detail::buffer_view_mut<T>(tensor.buffer, tensor.shape.array_view());
}

template <typename T>
Result<NdView<T>> aligned_array_view(const Tensor& tensor) {
  if (auto ok = check_type<T>(tensor); !ok) return std::unexpected(ok.error());
  auto layout = aligned_layout(tensor);
  if (!layout) return std::unexpected(layout.error());
  return tensor_detail::buffer_view<T>(tensor.buffer, *layout);
}

template <typename T>
Result<NdViewMut<T>> aligned_array_view_mut(Tensor& tensor) {
  if (auto ok = check_type<T>(tensor); !ok) return std::unexpected(ok.error());
  auto layout = aligned_layout(tensor);
  if (!layout) return std::unexpected(layout.error());
  return tensor_detail::buffer_view_mut<T>(tensor.buffer, *layout);
}

Result<NdArray<i4>> packed_i4_view(const Tensor& tensor) {
  if (!tensor.element_type.is_int4())
    return std::unexpected(type_reference_error<i4>(tensor.element_type));
  return tensor_detail::unpack_i4_array(tensor.buffer, tensor.shape.array_view());
}

template <typename T>
Result<DataView<T>> data_view(const Tensor& tensor) {
  if (tensor.element_type.is_int4()) {
    if constexpr (std::is_same_v<T, i4>) {
      auto values = packed_i4_view(tensor);
      if (!values) return std::unexpected(values.error());
      DataView<T> out{Buffer(), std::move(*values), {}};
      out.view = out.unpacked.view();
      return out;
    } else {
      return std::unexpected(type_reference_error<T>(tensor.element_type));
    }
  }
  auto view = array_view<T>(tensor);
  if (!view) return std::unexpected(view.error());
  return DataView<T>{tensor.buffer, NdArray<T>(), *view};
}

template <typename T>
Result<NdArray<T>> to_array(const Tensor& tensor) {
  if constexpr (std::is_same_v<T, i4>) {
    if (tensor.element_type.is_int4()) return packed_i4_view(tensor);
  }
  auto data = data_view<T>(tensor);
  if (!data) return std::unexpected(data.error());
  return data->view.to_owned();
}

#define NPU_SCALAR_TYPE(T, name)                                    \
  template <>                                                       \
  std::string_view scalar_name<T>() {                               \
    return name;                                                    \
  }                                                                 \
  template bool can_view_as<T>(const ElementType&);                 \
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
