#include "ir_common/tensor/quantize_array.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ir_common/testing.h"

namespace npu {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

ElementType uint8(double min, double max) {
  return ElementType::Uint8{QuantizationInfo{{{min, max}}, {}}};
}

TEST(QuantizeArray, Uint8RoundsSaturatesAndClamps) {
  auto values = NdArray<double>::from_elements({7}, {2.5, -3.0, 300.0, kInf, -kInf, kNaN, 254.4});
  std::vector<std::uint64_t> sizes{7};
  auto q = quantize_array<std::uint8_t>(values, uint8(0, 255), sizes);
  EXPECT_EQ(q.to_vec(), (std::vector<std::uint8_t>{3, 0, 255, 255, 0, 0, 254}));
}

TEST(QuantizeArray, ScaleAndZeroPointOfTheCodeRange) {
  // {-1, 1}: scale 2/255, zero point 128 for u8 and 0 for i8.
  auto values = NdArray<double>::from_elements({3}, {-1.0, 0.0, 1.0});
  std::vector<std::uint64_t> sizes{3};
  EXPECT_EQ(quantize_array<std::uint8_t>(values, uint8(-1, 1), sizes).to_vec(),
            (std::vector<std::uint8_t>{0, 128, 255}));
  ElementType i8 = ElementType::Int8{QuantizationInfo{{{-1, 1}}, {}}};
  EXPECT_EQ(quantize_array<std::int8_t>(values, i8, sizes).to_vec(),
            (std::vector<std::int8_t>{-128, 0, 127}));
  // A one-point range uses the scale EPSILON: every value saturates.
  auto big = quantize_array<std::uint8_t>(values, uint8(0, 0), sizes);
  EXPECT_EQ(big.to_vec(), (std::vector<std::uint8_t>{0, 0, 255}));
}

TEST(QuantizeArray, PerAxisParametersFollowTheListedAxes) {
  // Axis 1 of [2, 3] with three parameters: element (i, j) takes parameter j.
  QuantizationInfo info{{{0, 255}, {0, 510}, {0, 765}}, {AxisIndex{1}}};
  ElementType u8 = ElementType::Uint8{info};
  std::vector<std::uint64_t> sizes{2, 3};
  auto values = NdArray<double>::filled({2, 3}, 30.0);
  EXPECT_EQ(quantize_array<std::uint8_t>(values, u8, sizes).to_vec(),
            (std::vector<std::uint8_t>{30, 15, 10, 30, 15, 10}));
  // Axes [0, 1] with six parameters: element (i, j) takes parameter 3i + j.
  QuantizationInfo six{{{0, 255}, {0, 510}, {0, 765}, {0, 1020}, {0, 1275}, {0, 1530}},
                       {AxisIndex{0}, AxisIndex{1}}};
  auto ones = NdArray<std::uint8_t>::filled({2, 3}, 1);
  auto back = dequantize_values<std::uint8_t>(ones, ElementType::Uint8{six}, sizes);
  EXPECT_EQ(back.to_vec(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

TEST(QuantizeArray, BadQuantizationAxesStop) {
  std::vector<std::uint64_t> sizes{2, 3};
  auto values = NdArray<double>::zeros({2, 3});
  QuantizationInfo too_few{{{0, 1}, {0, 1}}, {AxisIndex{1}}};
  EXPECT_PANIC(quantize_array<std::uint8_t>(values, ElementType::Uint8{too_few}, sizes),
               "volume of quantization axes (3) should be less than number of quantization "
               "parameters (2),\n            quantization axes: [AxisIndex(1)],\n            "
               "shape : [2, 3],\n            ");
  QuantizationInfo beyond{{{0, 1}, {0, 1}}, {AxisIndex{2}}};
  EXPECT_ERROR(beyond.validate_axes(sizes, false),
               "invalid quantization axes([AxisIndex(2)]) for shape([2, 3])");
}

TEST(QuantizeArray, Bfloat16SaturatesFiniteValuesAndFlushesSubnormals) {
  auto values =
      NdArray<double>::from_elements({7}, {3.4e38, 3.5e38, kInf, 1e-40, -1e-40, kNaN, 1.0});
  std::vector<std::uint64_t> sizes{7};
  auto q = quantize_array<bf16>(values, ElementType::Bfloat16{}, sizes);
  std::vector<std::uint16_t> bits;
  for (bf16 v : q) bits.push_back(v.bits);
  EXPECT_EQ(bits,
            (std::vector<std::uint16_t>{0x7F7F, 0x7F80, 0x7F80, 0x0000, 0x8000, 0x7FC0, 0x3F80}));
}

TEST(QuantizeArray, FloatTypesRoundToNearestEven) {
  auto values = NdArray<double>::from_elements({2}, {1.0 + 1e-12, 70000.0});
  std::vector<std::uint64_t> sizes{2};
  EXPECT_EQ(quantize_array<float>(values, ElementType::Float32{}, sizes).to_vec(),
            (std::vector<float>{1.0f, 70000.0f}));
  auto h = quantize_array<f16>(values, ElementType::Float16{}, sizes);
  EXPECT_EQ(h(0).bits, 0x3C00);
  EXPECT_EQ(h(1).bits, 0x7C00);  // beyond the largest half: infinity
}

TEST(DequantizeValues, ScalesCodesAndWidensOtherData) {
  std::vector<std::uint64_t> sizes{3};
  // Scale 0.5, zero point 10.
  ElementType u8 = unwrap(ElementType::new_uint8(10, 0.5));
  auto codes = NdArray<std::uint8_t>::from_elements({3}, {10, 12, 14});
  EXPECT_EQ(dequantize_values<std::uint8_t>(codes, u8, sizes).to_vec(),
            (std::vector<double>{0, 1, 2}));
  auto flags = NdArray<bool>::from_elements({3}, {true, false, true});
  EXPECT_EQ(dequantize_values<bool>(flags, ElementType::Bool{}, sizes).to_vec(),
            (std::vector<double>{1, 0, 1}));
  EXPECT_EQ(zero_point_offsets<bool>(flags, ElementType::Bool{}, sizes).to_vec(),
            (std::vector<std::int32_t>{1, 0, 1}));
  auto big = NdArray<std::int64_t>::from_elements({3}, {(1LL << 53) + 1, -5, 0});
  EXPECT_EQ(dequantize_values<std::int64_t>(big, ElementType::RawInt64{}, sizes).to_vec(),
            (std::vector<double>{9007199254740992.0, -5, 0}));
  auto nibbles = NdArray<i4>::from_elements({3}, {i4(-8), i4(0), i4(7)});
  ElementType decoded = unwrap(ElementType::new_int4_decoded(-8, 1.0));
  EXPECT_EQ(zero_point_offsets<i4>(nibbles, decoded, sizes).to_vec(),
            (std::vector<std::int32_t>{0, 8, 15}));
}

TEST(DequantizeValues, OverflowsAndAbnormalScalesStop) {
  std::vector<std::uint64_t> sizes{1};
  // Int32 with scale 1 and zero point -1: the code 2^31 - 1 has no offset in
  // 32 bits.
  ElementType i32 = ElementType::Int32{QuantizationInfo{{{-2147483647.0, 2147483648.0}}, {}}};
  auto codes = NdArray<std::int32_t>::from_elements({1}, {INT32_MAX});
  EXPECT_PANIC(zero_point_offsets<std::int32_t>(codes, i32, sizes),
               "attempt to subtract with overflow");
  ElementType nan = ElementType::Uint8{QuantizationInfo{{{kNaN, 1}}, {}}};
  auto zero = NdArray<std::uint8_t>::zeros({1});
  EXPECT_PANIC(dequantize_values<std::uint8_t>(zero, nan, sizes), "abnormal scale: NaN");
}

}  // namespace
}  // namespace npu
