#include "ir_common/tensor/quantize.h"

#include <vector>

#include "ir_common/tensor/quantize_array.h"
#include "ir_common/tensor/set_array.h"
#include "ir_common/tensor/tensor.h"
#include "ir_common/tensor/typed_view.h"
#include "utils/algo/ndarray.h"

namespace npu {
namespace {

[[noreturn]] void unreachable() {
  panic("internal error: entered unreachable code");
}

template <typename T, typename F>
auto with_view(const Tensor& tensor, F&& f) -> decltype(f(std::declval<NdView<T>>())) {
  NdView<T> view = NPU_TRY(array_view<T>(tensor));
  return f(view);
}

template <typename T>
Result<NdArray<std::int32_t>> offsets_of(const Tensor& tensor,
                                         const std::vector<std::uint64_t>& sizes) {
  return with_view<T>(tensor, [&](NdView<T> v) -> Result<NdArray<std::int32_t>> {
    return zero_point_offsets<T>(v, tensor.element_type, sizes);
  });
}

template <typename T>
Result<NdArray<double>> reals_of(const Tensor& tensor, const std::vector<std::uint64_t>& sizes) {
  return with_view<T>(tensor, [&](NdView<T> v) -> Result<NdArray<double>> {
    return dequantize_values<T>(v, tensor.element_type, sizes);
  });
}

template <typename T>
Result<void> store(Tensor& tensor, NdView<double> values, const std::vector<std::uint64_t>& sizes) {
  NdArray<T> codes = quantize_array<T>(values, tensor.element_type, sizes);
  return set_array<T>(tensor, codes.view());
}

}  // namespace

Result<NdArray<std::int32_t>> dequantize_view(const Tensor& tensor) {
  std::vector<std::uint64_t> sizes = tensor.shape.unaligned_sizes();
  switch (tensor.element_type.kind()) {
    case ElementKind::Uint8:
      return offsets_of<std::uint8_t>(tensor, sizes);
    case ElementKind::Int8:
      return offsets_of<std::int8_t>(tensor, sizes);
    case ElementKind::Int16:
      return offsets_of<std::int16_t>(tensor, sizes);
    case ElementKind::Int32:
      return offsets_of<std::int32_t>(tensor, sizes);
    case ElementKind::Int4Decoded:
      return offsets_of<i4>(tensor, sizes);
    case ElementKind::Int4: {
      NdArray<i4> values = NPU_TRY(packed_i4_view(tensor));
      return zero_point_offsets<i4>(values.view(), tensor.element_type, sizes);
    }
    case ElementKind::Bool:
      return offsets_of<bool>(tensor, sizes);
    case ElementKind::DoubleInt4:
      panic("not implemented");
    case ElementKind::Float32:
    case ElementKind::Bfloat16:
    case ElementKind::Float8e4m3:
    case ElementKind::Float8e5m2:
    case ElementKind::Float16:
    case ElementKind::Float64:
    case ElementKind::RawInt4:
    case ElementKind::RawInt8:
    case ElementKind::RawUint8:
    case ElementKind::RawInt16:
    case ElementKind::RawInt32:
    case ElementKind::RawInt64:
      unreachable();
  }
  unreachable();
}

Result<NdArray<double>> dequantize(const Tensor& tensor) {
  std::vector<std::uint64_t> sizes = tensor.shape.unaligned_sizes();
  switch (tensor.element_type.kind()) {
    case ElementKind::Float32:
      return reals_of<float>(tensor, sizes);
    case ElementKind::Float64:
      return reals_of<double>(tensor, sizes);
    case ElementKind::Float16:
      return reals_of<f16>(tensor, sizes);
    case ElementKind::Bfloat16:
      return reals_of<bf16>(tensor, sizes);
    case ElementKind::Float8e4m3:
      return reals_of<f8_e4>(tensor, sizes);
    case ElementKind::Float8e5m2:
      return reals_of<f8_e5>(tensor, sizes);
    case ElementKind::Bool:
      return reals_of<bool>(tensor, sizes);
    case ElementKind::RawInt64:
      return reals_of<std::int64_t>(tensor, sizes);
    case ElementKind::Uint8:
      return reals_of<std::uint8_t>(tensor, sizes);
    case ElementKind::Int8:
      return reals_of<std::int8_t>(tensor, sizes);
    case ElementKind::Int16:
      return reals_of<std::int16_t>(tensor, sizes);
    case ElementKind::Int32:
      return reals_of<std::int32_t>(tensor, sizes);
    case ElementKind::Int4Decoded:
      return reals_of<i4>(tensor, sizes);
    case ElementKind::Int4:
    case ElementKind::DoubleInt4:
      panic("not implemented");
    case ElementKind::RawInt4:
    case ElementKind::RawInt8:
    case ElementKind::RawUint8:
    case ElementKind::RawInt16:
    case ElementKind::RawInt32:
      unreachable();
  }
  unreachable();
}

Result<void> quantize_from(Tensor& tensor, NdView<double> values) {
  std::vector<std::uint64_t> sizes = tensor.shape.unaligned_sizes();
  switch (tensor.element_type.kind()) {
    case ElementKind::Float32:
      return store<float>(tensor, values, sizes);
    case ElementKind::Bfloat16:
      return store<bf16>(tensor, values, sizes);
    case ElementKind::Float16:
      return store<f16>(tensor, values, sizes);
    case ElementKind::Float64:
      return store<double>(tensor, values, sizes);
    case ElementKind::Uint8:
      return store<std::uint8_t>(tensor, values, sizes);
    case ElementKind::Int8:
      return store<std::int8_t>(tensor, values, sizes);
    case ElementKind::Int16:
      return store<std::int16_t>(tensor, values, sizes);
    case ElementKind::Int32:
      return store<std::int32_t>(tensor, values, sizes);
    case ElementKind::Int4:
    case ElementKind::Int4Decoded:
    case ElementKind::DoubleInt4:
      return store<i4>(tensor, values, sizes);
    case ElementKind::Bool: {
      NdArray<bool> flags = values.map([](double x) { return x != 0.0; });
      return set_array<bool>(tensor, flags.view());
    }
    case ElementKind::Float8e4m3: {
      NdArray<f8_e4> codes =
          values.map([](double x) { return f8_e4::from_f32(static_cast<float>(x)); });
      return set_array<f8_e4>(tensor, codes.view());
    }
    case ElementKind::Float8e5m2: {
      NdArray<f8_e5> codes = values.map([](double x) { return f8_e5::from_f64(x); });
      return set_array<f8_e5>(tensor, codes.view());
    }
    case ElementKind::RawInt4:
    case ElementKind::RawInt8:
    case ElementKind::RawUint8:
    case ElementKind::RawInt16:
    case ElementKind::RawInt32:
    case ElementKind::RawInt64:
      unreachable();
  }
  unreachable();
}

Result<void> requantize(Tensor& tensor, ElementType new_type) {
  NdArray<double> values = NPU_TRY(dequantize(tensor));
  Tensor work = tensor;
  work.element_type = std::move(new_type);
  NPU_TRY(quantize_from(work, values.view()));
  tensor = std::move(work);
  return {};
}

}  // namespace npu
