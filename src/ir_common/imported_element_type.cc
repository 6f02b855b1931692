// Element types of the tensors of imported models.
#include <algorithm>
#include <array>
#include <string>

#include "ir_common/element_type.h"
#include "utils/core/text.h"

namespace npu {
namespace {

constexpr std::array<std::string_view, 10> kTfliteTypeNames = {
    "TensorType_FLOAT32",   "TensorType_FLOAT16", "TensorType_INT32", "TensorType_UINT8",
    "TensorType_INT64",     "TensorType_STRING",  "TensorType_BOOL",  "TensorType_INT16",
    "TensorType_COMPLEX64", "TensorType_INT8",
};

constexpr std::array<std::string_view, 21> kOnnxTypeNames = {
    "Undefined",      "Float",      "Uint8",          "Int8",       "Uint16",   "Int16",
    "Int32",          "Int64",      "String",         "Bool",       "Float16",  "Double",
    "Uint32",         "Uint64",     "Complex64",      "Complex128", "Bfloat16", "Float8e4m3fn",
    "Float8e4m3fnuz", "Float8e5m2", "Float8e5m2fnuz",
};

template <std::size_t N>
std::string type_name(const std::array<std::string_view, N>& names, std::string_view kind,
                      std::int32_t code) {
  if (code >= 0 && static_cast<std::size_t>(code) < N) return std::string(names[code]);
  return fmt::format("{}({})", kind, code);
}

constexpr std::string_view kIntegerConversion = "out of range integral type conversion attempted";

Result<QuantizationInfo> onnx_parameters(
    ElementKind kind, const std::vector<std::pair<double, std::int32_t>>& pairs) {
  QuantizationInfo info{{}, {}};
  if (pairs.size() > 1) info.axes.push_back(AxisIndex(0));
  info.quantization_parameters.reserve(pairs.size());
  for (const auto& [scale, zero_point] : pairs) {
    QuantizationParameter parameter =
        NPU_TRY(parameter_from_scale_zero_point(kind, scale, zero_point));
    info.quantization_parameters.push_back(parameter);
  }
  return info;
}

}  // namespace

Result<ElementType> ElementType::from_tflite_tensor(
    std::int32_t tensor_type, const std::optional<TfliteQuantization>& quantization) {
  std::vector<double> scales;
  std::vector<std::int64_t> zero_points;
  AxisIndex axis;
  if (quantization) {
    if (quantization->quantized_dimension < 0) return fail("{}", kIntegerConversion);
    axis =
        NPU_TRY(AxisIndex::try_from(static_cast<std::uint64_t>(quantization->quantized_dimension)));
    if (quantization->zero_point.size() != quantization->scale.size()) {
      return fail("scales and zero_points should be paired.");
    }
    scales.assign(quantization->scale.begin(), quantization->scale.end());
    zero_points = quantization->zero_point;
  }
  auto all_zero = [&] {
    return std::all_of(zero_points.begin(), zero_points.end(),
                       [](std::int64_t z) { return z == 0; });
  };
  auto zero_point_i32 = [&]() -> Result<std::int32_t> {
    auto z = try_narrow<std::int32_t>(zero_points.front());
    if (!z) return fail("{}", kIntegerConversion);
    return *z;
  };
  switch (tensor_type) {
    case 0:
      return ElementType(Float32{});
    case 2:
      if (!all_zero()) return fail("zero point of int32 should be 0");
      if (scales.empty()) return unit_scale_int32();
      if (scales.size() == 1) return new_int32(scales.front());
      return new_int32_per_axis(std::move(scales), axis);
    case 3: {
      if (scales.size() != 1) return fail("UINT8 should have a single quantization parameter.");
      std::int32_t z = NPU_TRY(zero_point_i32());
      return new_uint8(z, scales.front());
    }
    case 4:
      return ElementType(RawInt64{});
    case 9: {
      if (scales.empty()) return fail("INT8 should have quantization parameters.");
      if (scales.size() == 1) {
        std::int32_t z = NPU_TRY(zero_point_i32());
        return new_int8(z, scales.front());
      }
      if (!all_zero()) return fail("zero point of per-axis i8 should be 0");
      return new_int8_per_axis(std::move(scales), axis);
    }
    default:
      return fail("Error: type {} is not supported",
                  type_name(kTfliteTypeNames, "TensorType", tensor_type));
  }
}

Result<ElementType> ElementType::from_onnx_data_type(
    std::int32_t data_type, std::vector<std::pair<double, std::int32_t>> parameters) {
  auto quantized = [&](ElementKind kind) -> Result<ElementType> {
    QuantizationInfo info = NPU_TRY(onnx_parameters(kind, parameters));
    return of(kind, std::move(info));
  };
  switch (data_type) {
    case 1:
      return ElementType(Float32{});
    case 2:
      return quantized(ElementKind::Uint8);
    case 3:
      return quantized(ElementKind::Int8);
    case 6:
      return quantized(ElementKind::Int32);
    case 7:
      return ElementType(RawInt64{});
    case 9:
      return ElementType(Bool{});
    case 10:
      return ElementType(Float16{});
    case 16:
      return ElementType(Bfloat16{});
    default:
      return fail("not implemented: {}", type_name(kOnnxTypeNames, "DataType", data_type));
  }
}

}  // namespace npu
