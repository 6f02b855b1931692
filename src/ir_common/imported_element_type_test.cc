#include <gtest/gtest.h>

#include "ir_common/element_type.h"

namespace npu {
namespace {

using Params = std::vector<QuantizationParameter>;
constexpr std::int32_t kFloat32 = 0, kFloat16 = 1, kInt32 = 2, kUint8 = 3, kInt64 = 4, kInt8 = 9;

TEST(ImportedElementType, TfliteTensors) {
  EXPECT_EQ(ElementType::from_tflite_tensor(kFloat32, std::nullopt).value(),
            ElementType(ElementType::Float32{}));
  EXPECT_EQ(ElementType::from_tflite_tensor(kInt64, std::nullopt).value(),
            ElementType(ElementType::RawInt64{}));
  // An INT32 bias without a table has scale 1; with two scales it is per axis.
  EXPECT_EQ(ElementType::from_tflite_tensor(kInt32, std::nullopt).value(),
            ElementType::unit_scale_int32());
  TfliteQuantization two{{0.5f, 0.25f}, {0, 0}, 0};
  ElementType bias = ElementType::from_tflite_tensor(kInt32, two).value();
  EXPECT_EQ(bias.quantization_parameters(),
            (Params{{-1073741824, 1073741823.5}, {-536870912, 536870911.75}}));
  EXPECT_EQ(bias.quantization_info()->axes, std::vector<AxisIndex>{AxisIndex(0)});
  EXPECT_EQ(
      ElementType::from_tflite_tensor(kInt32, TfliteQuantization{{0.5f}, {1}, 0}).error().message(),
      "zero point of int32 should be 0");

  EXPECT_EQ(ElementType::from_tflite_tensor(kUint8, two).error().message(),
            "UINT8 should have a single quantization parameter.");
  ElementType u8 =
      ElementType::from_tflite_tensor(kUint8, TfliteQuantization{{0.5f}, {128}, 0}).value();
  EXPECT_EQ(u8.zero_point_and_scale(), std::pair(128, 0.5));
  EXPECT_EQ(ElementType::from_tflite_tensor(kUint8, TfliteQuantization{{0.5f}, {1ll << 40}, 0})
                .error()
                .message(),
            "out of range integral type conversion attempted");

  EXPECT_EQ(ElementType::from_tflite_tensor(kInt8, std::nullopt).error().message(),
            "INT8 should have quantization parameters.");
  EXPECT_EQ(ElementType::from_tflite_tensor(kInt8, TfliteQuantization{{0.5f, 0.25f}, {0, 3}, 0})
                .error()
                .message(),
            "zero point of per-axis i8 should be 0");
  ElementType per_axis =
      ElementType::from_tflite_tensor(kInt8, TfliteQuantization{{0.5f, 0.25f}, {0, 0}, 3}).value();
  EXPECT_EQ(per_axis.quantization_info()->axes, std::vector<AxisIndex>{AxisIndex(3)});
  EXPECT_EQ(
      ElementType::from_tflite_tensor(kInt8, TfliteQuantization{{0.0f}, {0}, 0}).error().message(),
      "scale(0) should not be zero");

  EXPECT_EQ(
      ElementType::from_tflite_tensor(kInt8, TfliteQuantization{{0.5f}, {}, 0}).error().message(),
      "scales and zero_points should be paired.");
  EXPECT_EQ(
      ElementType::from_tflite_tensor(kInt8, TfliteQuantization{{0.5f}, {0}, -1}).error().message(),
      "out of range integral type conversion attempted");
  EXPECT_EQ(ElementType::from_tflite_tensor(kFloat16, std::nullopt).error().message(),
            "Error: type TensorType_FLOAT16 is not supported");
}

TEST(ImportedElementType, OnnxTensors) {
  ElementType u8 = ElementType::from_onnx_data_type(2, {{0.1, 10}}).value();
  EXPECT_EQ(u8.quantization_parameters(), (Params{{-1, 24.5}}));
  EXPECT_TRUE(u8.is_per_tensor_quantized());
  ElementType three = ElementType::from_onnx_data_type(2, {{0.1, 10}, {0.2, 0}, {1, 1}}).value();
  EXPECT_EQ(three.quantization_parameters().size(), 3u);
  EXPECT_EQ(three.quantization_info()->axes, std::vector<AxisIndex>{AxisIndex(0)});
  EXPECT_EQ(ElementType::from_onnx_data_type(6, {{2, 0}}).value().quantization_parameters(),
            (Params{{-4294967296.0, 4294967294.0}}));
  EXPECT_EQ(ElementType::from_onnx_data_type(3, {{1, 0}, {0, 0}}).error().message(),
            "abnormal scale: 0");
  ElementType none = ElementType::from_onnx_data_type(3, {}).value();
  EXPECT_TRUE(none.is_int8());
  EXPECT_TRUE(none.quantization_parameters().empty());
  const std::pair<std::int32_t, ElementKind> plain[] = {{1, ElementKind::Float32},
                                                        {7, ElementKind::RawInt64},
                                                        {9, ElementKind::Bool},
                                                        {10, ElementKind::Float16},
                                                        {16, ElementKind::Bfloat16}};
  for (auto [code, kind] : plain) {
    EXPECT_EQ(ElementType::from_onnx_data_type(code, {{0.0, 0}}).value().kind(), kind);
  }
  EXPECT_EQ(ElementType::from_onnx_data_type(4, {}).error().message(), "not implemented: Uint16");
  EXPECT_EQ(ElementType::from_onnx_data_type(11, {}).error().message(), "not implemented: Double");
}

}  // namespace
}  // namespace npu
