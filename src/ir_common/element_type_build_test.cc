// Constructors and transformations of quantized element types.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ir_common/element_type.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

using npu::testing::panic_message;

namespace npu {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

using Params = std::vector<QuantizationParameter>;

TEST(ElementTypeBuild, PerAxis) {
  EXPECT_EQ(ElementType::new_int8_per_axis({0.5, 0.0}, AxisIndex(3)).error().message(),
            "scales([0.5, 0.0]) should not be zero");
  ElementType t = unwrap(ElementType::new_int8_per_axis({0.5, 0.25}, AxisIndex(3)));
  EXPECT_EQ(t.quantization_parameters(), (Params{{-64, 63.5}, {-32, 31.75}}));
  EXPECT_EQ(t.quantization_info()->axes, std::vector<AxisIndex>{AxisIndex(3)});
  EXPECT_FALSE(t.is_per_tensor_quantized());
  EXPECT_EQ(ElementType::new_int32_per_axis({0.5, kInf}, AxisIndex(0)).error().message(),
            "abnormal scale: inf");
  ElementType i32 = unwrap(ElementType::new_int32_per_axis({0.5, 0.25}, AxisIndex(0)));
  EXPECT_EQ(i32.quantization_parameters(),
            (Params{{-1073741824, 1073741823.5}, {-536870912, 536870911.75}}));
}

TEST(ElementTypeBuild, FromMinMax) {
  EXPECT_EQ(ElementType::new_uint8_from_min_max(1, 1).error().message(),
            "min_value(1) should be less than max_value(1)");
  EXPECT_EQ(unwrap(ElementType::new_int8_from_min_max(1, 1)).quantization_parameter(),
            (QuantizationParameter{0, 1}));
  EXPECT_EQ(unwrap(ElementType::new_int8_from_min_max(2, 5)).quantization_parameter(),
            (QuantizationParameter{0, 5}));
  EXPECT_EQ(unwrap(ElementType::new_uint8_from_min_max(-3, -1)).quantization_parameter(),
            (QuantizationParameter{-3, 0}));
  EXPECT_TRUE(unwrap(ElementType::new_int4_from_min_max(-1, 1)).is_int4());
  EXPECT_EQ(ElementType::new_int8_from_min_max(3, 2).error().message(),
            "min_value(3) should be less than or equal to max_value(2)");
  // A range so narrow that its scale underflows to zero.
  EXPECT_EQ(ElementType::new_int8_from_min_max(0, 5e-324).error().message(),
            "abnormal scales: [0.0]");
}

TEST(ElementTypeBuild, FixedTypes) {
  EXPECT_EQ(ElementType::unit_range_int8().quantization_parameter(),
            (QuantizationParameter{-1, 1}));
  EXPECT_TRUE(ElementType::unit_range_int4().is_int4());
  ElementType u8 = ElementType::unit_scale_uint8();
  EXPECT_EQ(u8.zero_point_and_scale(), std::pair(0, 1.0));
  EXPECT_EQ(u8.quantization_parameter(), (QuantizationParameter{0, 255}));
  EXPECT_EQ(ElementType::unit_scale_int32().scale(), 1.0);
}

TEST(ElementTypeBuild, Setters) {
  ElementType t = ElementType::unit_range_int8();
  t.set_min_max(2, 5);
  EXPECT_EQ(t.quantization_parameter(), (QuantizationParameter{0, 5}));
  EXPECT_EQ(panic_message([&] { t.set_min_max(5, 2); }),
            "min_value(5) should be less than or equal to max_value(2)");

  ElementType u8 = unwrap(ElementType::new_uint8(128, 0.5));
  ASSERT_TRUE(u8.set_zero_point(0));
  EXPECT_EQ(u8.zero_point_and_scale(), std::pair(0, 0.5));
  EXPECT_EQ(u8.quantization_parameter(), (QuantizationParameter{0, 127.5}));

  ElementType per_axis = unwrap(ElementType::new_int8_per_axis({0.5, 0.25}, AxisIndex(0)));
  EXPECT_EQ(panic_message([&] { (void)per_axis.set_zero_point(1); }),
            "assertion failed: self.is_per_tensor_quantized()");
  EXPECT_EQ(panic_message([&] { (void)per_axis.set_zero_point_and_scale(1, 1); }),
            "assertion failed: self.is_per_tensor_quantized()");
  ElementType i32 = ElementType::unit_scale_int32();
  EXPECT_EQ(panic_message([&] { (void)i32.set_zero_point(1); }), to_debug(i32));
  EXPECT_EQ(panic_message([&] { (void)i32.set_zero_point_and_scale(1, 1); }),
            "internal error: entered unreachable code: i32 is not quantized type");

  ElementType i4 = unwrap(ElementType::new_int4(0, 1));
  ASSERT_TRUE(i4.set_zero_point_and_scale(-8, 0.5));
  EXPECT_EQ(i4.quantization_parameter(), (QuantizationParameter{0, 7.5}));
  EXPECT_EQ(i4.set_zero_point_and_scale(0, 0.0).error().message(), "abnormal scale: 0");
  EXPECT_EQ(i4.quantization_parameter(), (QuantizationParameter{0, 7.5}));  // unchanged

  ElementType f32 = ElementType::Float32{};
  EXPECT_EQ(f32.set_zero_point_and_scale(0, std::nan("")).error().message(), "abnormal scale: NaN");
  EXPECT_EQ(panic_message([&] { (void)f32.set_zero_point_and_scale(0, 1); }),
            "internal error: entered unreachable code: f32 is not quantized type");
  EXPECT_EQ(panic_message([&] { f32.set_min_max(0, 1); }),
            "assertion failed: self.is_per_tensor_quantized()");
}

TEST(ElementTypeBuild, ToInt32Type) {
  EXPECT_TRUE(unwrap(ElementType(ElementType::Float8e5m2{}).to_int32_type()).is_float32());
  EXPECT_EQ(unwrap(ElementType(ElementType::Bool{}).to_int32_type()),
            ElementType::unit_scale_int32());
  ElementType per_axis = unwrap(ElementType::new_int8_per_axis({0.5, 0.25}, AxisIndex(2)));
  ElementType acc = unwrap(per_axis.to_int32_type());
  EXPECT_TRUE(acc.is_int32());
  EXPECT_EQ(acc.scales(), (std::vector<double>{0.5, 0.25}));
  EXPECT_EQ(acc.zero_points(), (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(acc.quantization_info()->axes, std::vector<AxisIndex>{AxisIndex(2)});
  EXPECT_EQ(panic_message([] { (void)ElementType(ElementType::Float16{}).to_int32_type(); }),
            "not yet implemented");
  EXPECT_EQ(panic_message([] { (void)ElementType(ElementType::RawInt8{}).to_int32_type(); }),
            "not yet implemented");
}

TEST(ElementTypeBuild, ReplaceKeepingQuantization) {
  ElementType t = ElementType::Float32{};
  t.replace_keeping_quantization(ElementType::unit_scale_uint8());
  EXPECT_TRUE(t.is_uint8());
  EXPECT_EQ(t.quantization_parameter(), (QuantizationParameter{-kInf, kInf}));

  ElementType q = unwrap(ElementType::new_int8_per_axis({0.5, 0.25}, AxisIndex(1)));
  ElementType copy = q;
  copy.replace_keeping_quantization(ElementType::of(ElementKind::Int16));
  EXPECT_TRUE(copy.is_int16());
  EXPECT_EQ(*copy.quantization_info(), *q.quantization_info());
  q.replace_keeping_quantization(ElementType::Float32{});
  EXPECT_EQ(q, ElementType(ElementType::Float32{}));
}

TEST(ElementTypeBuild, BiasType) {
  ElementType u8 = unwrap(ElementType::new_uint8(128, 0.5));
  ElementType i8 = unwrap(ElementType::new_int8(0, 0.25));
  ElementType i8_axis3 = unwrap(ElementType::new_int8_per_axis({0.5, 2}, AxisIndex(3)));
  EXPECT_EQ(ElementType::bias_type(ElementType::Float32{}, ElementType::Float32{}).value(),
            ElementType(ElementType::Float32{}));
  EXPECT_EQ(ElementType::bias_type(ElementType::Bfloat16{}, ElementType::Bfloat16{}).value(),
            ElementType(ElementType::Bfloat16{}));
  EXPECT_EQ(ElementType::bias_type(u8, unwrap(ElementType::new_uint8(3, 4))).value(),
            unwrap(ElementType::new_int32(2)));
  EXPECT_EQ(ElementType::bias_type(i8, i8).value(), unwrap(ElementType::new_int32(0.0625)));
  ElementType per_axis = ElementType::bias_type(i8, i8_axis3).value();
  EXPECT_EQ(per_axis, unwrap(ElementType::new_int32_per_axis({0.125, 0.5}, AxisIndex(0))));
  EXPECT_EQ(ElementType::bias_type(u8, i8_axis3).value(),
            unwrap(ElementType::new_int32_per_axis({0.25, 1}, AxisIndex(0))));
  EXPECT_EQ(
      ElementType::bias_type(u8, i8).error().message(),
      "Error: cannot create bias type from u8\n(axes: [], <(m:-64, M:63.5) x 1>)\n(s: 0.5, o: "
      "128) x 1 & i8\n(axes: [], <(m:-32, M:31.75) x 1>)\n(s: 0.25, o: 0) x 1");
  EXPECT_FALSE(ElementType::bias_type(ElementType::Float32{}, i8));
}

}  // namespace
}  // namespace npu
