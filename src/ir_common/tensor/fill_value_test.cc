#include "ir_common/tensor/fill_value.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "ir_common/testing.h"

namespace npu {
namespace {

TEST(LowestValue, BitPatternsOfEveryScalarType) {
  EXPECT_EQ(std::bit_cast<std::uint32_t>(lowest_value<float>()), 0xFF800000u);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(lowest_value<double>()), 0xFFF0000000000000u);
  EXPECT_EQ(lowest_value<f16>().bits, 0xFC00);
  EXPECT_EQ(lowest_value<bf16>().bits, 0xFF80);
  EXPECT_EQ(lowest_value<f8_e4>().bits, 0xFE);  // -448, not NaN or -0
  EXPECT_EQ(lowest_value<f8_e4>().to_f32(), -448.0f);
  EXPECT_EQ(lowest_value<f8_e5>().bits, 0xFC);  // -inf, not -57344
  EXPECT_EQ(lowest_value<std::int8_t>(), -128);
  EXPECT_EQ(lowest_value<std::uint8_t>(), 0);
  EXPECT_EQ(lowest_value<std::int16_t>(), -32768);
  EXPECT_EQ(lowest_value<std::int32_t>(), INT32_MIN);
  EXPECT_EQ(lowest_value<std::int64_t>(), INT64_MIN);
  EXPECT_EQ(lowest_value<i4>().bits(), 0xF8);
  EXPECT_EQ(lowest_value<di4>().bits, 0x88);
  EXPECT_FALSE(lowest_value<bool>());
}

TEST(LowestValue, IgnoresTheElementType) {
  auto u8 = unwrap(ElementType::new_uint8(128, 0.5));
  EXPECT_EQ(lowest_value<std::uint8_t>(u8), 0);
  auto i8 = unwrap(ElementType::new_int8(5, 0.5));
  EXPECT_EQ(lowest_value<std::int8_t>(i8), -128);
}

TEST(ZeroFillValue, ZeroPointForQuantizedTypesZeroBitsOtherwise) {
  EXPECT_EQ(zero_fill_value<std::uint8_t>(unwrap(ElementType::new_uint8(128, 0.5))), 128);
  EXPECT_EQ(zero_fill_value<i4>(unwrap(ElementType::new_int4_decoded(3, 0.5))).value, 3);
  EXPECT_EQ(zero_fill_value<di4>(unwrap(ElementType::new_double_int4(-2, 0.5))).bits, 0xEE);
  EXPECT_EQ(zero_fill_value<std::int8_t>(ElementType::RawInt8{}), 0);
  EXPECT_EQ(zero_fill_value<std::int64_t>(ElementType::RawInt64{}), 0);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(zero_fill_value<float>(ElementType::Float32{})), 0u);
  EXPECT_FALSE(zero_fill_value<bool>(ElementType::Bool{}));
  // Per-axis quantization pads with the first parameter's zero point.
  QuantizationInfo two{{{-1, 1}, {0, 2}}, {AxisIndex{0}}};
  EXPECT_EQ(zero_fill_value<std::int8_t>(ElementType::Int8{two}), 0);
}

}  // namespace
}  // namespace npu
