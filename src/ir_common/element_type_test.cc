#include "ir_common/element_type.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

using npu::testing::panic_message;

namespace npu {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
using Bytes = std::vector<std::uint8_t>;

ElementType quantized(ElementKind kind, std::vector<QuantizationParameter> params,
                      std::vector<AxisIndex> axes = {}) {
  return ElementType::of(kind, QuantizationInfo{std::move(params), std::move(axes)});
}

std::vector<AxisIndex> axes_of(std::initializer_list<std::uint8_t> list) {
  std::vector<AxisIndex> out;
  for (auto a : list) out.emplace_back(a);
  return out;
}

struct KindRow {
  ElementKind kind;
  const char* name;
  const char* variant;
  bool quantized;
  std::uint64_t bytes;  // 0: no whole-byte size
  std::uint32_t bits;
};

const KindRow kRows[] = {
    {ElementKind::Float32, "f32", "Float32", false, 4, 32},
    {ElementKind::Uint8, "u8", "Uint8", true, 1, 8},
    {ElementKind::Int8, "i8", "Int8", true, 1, 8},
    {ElementKind::Int32, "i32", "Int32", true, 4, 32},
    {ElementKind::Bfloat16, "bf16", "Bfloat16", false, 2, 16},
    {ElementKind::Bool, "bool", "Bool", false, 1, 8},
    {ElementKind::Int4, "i4", "Int4", true, 0, 4},
    {ElementKind::Int4Decoded, "i4_decoded", "Int4Decoded", true, 1, 8},
    {ElementKind::Float8e4m3, "f8_e4", "Float8e4m3", false, 1, 8},
    {ElementKind::Float8e5m2, "f8_e5", "Float8e5m2", false, 1, 8},
    {ElementKind::DoubleInt4, "double_i4", "DoubleInt4", true, 1, 8},
    {ElementKind::Int16, "i16", "Int16", true, 2, 16},
    {ElementKind::Float16, "f16", "Float16", false, 2, 16},
    {ElementKind::Float64, "f64", "Float64", false, 8, 64},
    {ElementKind::RawInt4, "raw_i4", "RawInt4", false, 0, 4},
    {ElementKind::RawInt8, "raw_i8", "RawInt8", false, 1, 8},
    {ElementKind::RawUint8, "raw_u8", "RawUint8", false, 1, 8},
    {ElementKind::RawInt16, "raw_i16", "RawInt16", false, 2, 16},
    {ElementKind::RawInt32, "raw_i32", "RawInt32", false, 4, 32},
    {ElementKind::RawInt64, "raw_i64", "RawInt64", false, 8, 64},
};

// Every type: name, debug text, stored form (round trip included), widths.
TEST(ElementType, EveryKindFromTheTable) {
  ASSERT_EQ(std::size(kRows), kElementKindCount);
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const KindRow& row = kRows[i];
    SCOPED_TRACE(row.variant);
    ElementType t = quantized(row.kind, {{-1, 1}});
    EXPECT_EQ(static_cast<std::size_t>(t.kind()), i);
    EXPECT_EQ(t.name(), row.name);
    EXPECT_EQ(t.is_quantized(), row.quantized);
    EXPECT_EQ(t.bit_width(), row.bits);
    EXPECT_EQ(to_debug(t.kind()), row.variant);
    Bytes bytes = stored::encode(t);
    Bytes index = {static_cast<std::uint8_t>(i), 0, 0, 0};
    if (row.quantized) {
      EXPECT_EQ(to_debug(t),
                std::string(row.variant) +
                    " { quantization_info: QuantizationInfo { quantization_parameters: "
                    "[QuantizationParameter { min: -1.0, max: 1.0 }], axes: [] } }");
      ASSERT_EQ(bytes.size(), 4u + 8 + 16 + 8);
      EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), index);
      EXPECT_TRUE(t.is_per_tensor_quantized());
    } else {
      EXPECT_EQ(to_debug(t), row.variant);
      EXPECT_EQ(to_display(t), row.name);
      EXPECT_EQ(bytes, index);
      EXPECT_EQ(t.quantization_info(), nullptr);
      EXPECT_FALSE(t.is_per_tensor_quantized());
    }
    EXPECT_EQ(stored::decode<ElementType>(bytes).value(), t);
    if (row.bytes == 0) {
      EXPECT_EQ(panic_message([&] { t.size_in_bytes(); }),
                "size_in_bytes of i4 should not be used");
      EXPECT_EQ(t.bytes_for_elements(3), 2u);
    } else {
      EXPECT_EQ(t.size_in_bytes(), row.bytes);
      EXPECT_EQ(t.bytes_for_elements(3), 3 * row.bytes);
    }
  }
}

TEST(ElementType, StoredForm) {
  EXPECT_EQ(stored::encode(ElementType(ElementType::Bfloat16{})), (Bytes{4, 0, 0, 0}));
  auto bad = stored::decode<ElementType>(Bytes{20, 0, 0, 0});
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().message(),
            "invalid value: integer `20`, expected variant index 0 <= i < 20");
  EXPECT_FALSE(stored::decode<ElementType>(Bytes{1, 0, 0}));
  // A per-axis Int8: parameters, then the axes as one byte each.
  ElementType t = quantized(ElementKind::Int8, {{-1, 1}, {0, 2}}, axes_of({3}));
  Bytes bytes = stored::encode(t);
  ASSERT_EQ(bytes.size(), 4u + 8 + 32 + 8 + 1);
  EXPECT_EQ(bytes[4], 2);
  EXPECT_EQ(bytes.back(), 3);
  EXPECT_EQ(stored::decode<ElementType>(bytes).value(), t);
  // A huge stored count fails at the end of the input, not at allocation.
  Bytes huge = {2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_FALSE(stored::decode<ElementType>(huge));
}

TEST(ElementType, DisplayText) {
  ElementType u8 = quantized(ElementKind::Uint8, {{-1, 1}});
  EXPECT_EQ(to_display(u8),
            "u8\n(axes: [], <(m:-1, M:1) x 1>)\n(s: 0.00784313725490196, o: 128) x 1");
  std::vector<QuantizationParameter> params(64, {-0.5, 0.25});
  ElementType per_axis = quantized(ElementKind::Int8, params, axes_of({0}));
  EXPECT_EQ(to_display(per_axis),
            "i8\n(axes: [AxisIndex(0)], <(m:-0.5, M:0.25) x 64>)\n(s: 0.0029411764705882353, o: "
            "42) x 64");
  ElementType none = quantized(ElementKind::Int8, {});
  EXPECT_EQ(panic_message([&] { to_display(none); }),
            "index out of bounds: the len is 0 but the index is 0");
}

TEST(ElementType, EqualityIsNumeric) {
  ElementType a = quantized(ElementKind::Int8, {{-0.0, 1}});
  ElementType b = quantized(ElementKind::Int8, {{0.0, 1}});
  EXPECT_EQ(a, b);
  EXPECT_EQ(hash_value(a), hash_value(b));
  EXPECT_NE(a, quantized(ElementKind::Uint8, {{0.0, 1}}));
  EXPECT_NE(a, quantized(ElementKind::Int8, {{0.0, 1}}, axes_of({0})));
  EXPECT_NE(a, quantized(ElementKind::Int8, {{0.0, 1}, {0.0, 1}}));
  EXPECT_EQ(ElementType(ElementType::Float32{}), ElementType::of(ElementKind::Float32));
}

TEST(ElementType, ByteCounts) {
  ElementType i4t = ElementType::of(ElementKind::Int4);
  EXPECT_EQ(i4t.bytes_for_elements(0), 0u);
  EXPECT_EQ(i4t.bytes_for_elements(1), 1u);
  EXPECT_EQ(i4t.bytes_for_elements(3), 2u);
  EXPECT_EQ(i4t.bytes_for_elements(4), 2u);
  EXPECT_EQ(ElementType::of(ElementKind::RawInt64).bytes_for_elements(3), 24u);
  EXPECT_EQ(ElementType::of(ElementKind::Bool).bytes_for_elements(7), 7u);
  EXPECT_EQ(panic_message([&] { i4t.bytes_for_elements(~0ull); }), "attempt to add with overflow");
  EXPECT_EQ(
      panic_message([] { ElementType::of(ElementKind::Float32).bytes_for_elements(1ull << 62); }),
      "attempt to multiply with overflow");

  EXPECT_EQ(i4t.elements_in_bytes(3), 6u);
  EXPECT_EQ(ElementType::of(ElementKind::Uint8).elements_in_bytes(3), 3u);
  EXPECT_EQ(ElementType::of(ElementKind::Int16).elements_for_bytes(4), 2u);
  EXPECT_EQ(panic_message([] { ElementType::of(ElementKind::Int16).elements_in_bytes(3); }),
            "called `Option::unwrap()` on a `None` value");
  EXPECT_EQ(
      panic_message([] { ElementType::of(ElementKind::Uint8).elements_in_bytes(1ull << 61); }),
      "attempt to multiply with overflow");
}

TEST(ElementType, ZeroPointAs) {
  ElementType nine = unwrap(ElementType::new_int8(9, 0.5));
  EXPECT_EQ(nine.zero_point_as<i4>(), i4(7));
  EXPECT_EQ(unwrap(ElementType::new_int8(-3, 0.5)).zero_point_as<di4>().bits, 0xDD);
  EXPECT_EQ(nine.zero_point_as<std::int8_t>(), 9);
  EXPECT_EQ(nine.zero_point_as<std::int64_t>(), 9);
  EXPECT_EQ(nine.zero_point_as<std::int32_t>(true), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(nine.zero_point_as<std::int64_t>(true), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(nine.zero_point_as<std::int64_t>(false), 9);
  ElementType negative = unwrap(ElementType::new_int8(-3, 0.5));
  EXPECT_EQ(panic_message([&] { negative.zero_point_as<std::uint8_t>(); }),
            "called `Result::unwrap()` on an `Err` value: TryFromIntError(())");
  ElementType f64 = ElementType::of(ElementKind::Float64);
  EXPECT_EQ(f64.zero_point_as<std::int64_t>(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(panic_message([&] { f64.zero_point_as<std::int16_t>(); }),
            "called `Result::unwrap()` on an `Err` value: TryFromIntError(())");
  EXPECT_EQ(ElementType::of(ElementKind::Float32).zero_point_as<std::uint8_t>(), 0);
  EXPECT_EQ(
      panic_message([] { ElementType::of(ElementKind::RawInt8).zero_point_as<std::int8_t>(); }),
      "internal error: entered unreachable code: raw_i8 is not quantized type");
}

// Which element types each host scalar type may view.
TEST(ElementType, RepresentableScalarTypes) {
  auto viewers = [](ElementKind kind) {
    ElementType t = ElementType::of(kind);
    std::vector<std::string_view> names;
#define NPU_SCALAR_TYPE(T, name) \
  if (t.is_representable<T>()) names.push_back(scalar_type_name<T>());
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE
    return names;
  };
  using Names = std::vector<std::string_view>;
  EXPECT_EQ(viewers(ElementKind::Float32), Names{"f32"});
  EXPECT_EQ(viewers(ElementKind::Int4Decoded), (Names{"i8", "npu_alu::types::i4"}));
  EXPECT_EQ(viewers(ElementKind::Int4), Names{});
  EXPECT_EQ(viewers(ElementKind::RawInt4), Names{});
  EXPECT_EQ(viewers(ElementKind::RawInt64), Names{"i64"});
  EXPECT_EQ(viewers(ElementKind::Int32), Names{"i32"});
  EXPECT_EQ(viewers(ElementKind::Bool), Names{"bool"});
  EXPECT_EQ(viewers(ElementKind::Uint8), Names{"u8"});
  EXPECT_EQ(viewers(ElementKind::RawUint8), Names{"u8"});
  EXPECT_EQ(viewers(ElementKind::DoubleInt4), Names{"npu_alu::types::di4"});
  EXPECT_EQ(viewers(ElementKind::Float8e5m2), Names{"npu_alu::types::f8_e5"});
  EXPECT_EQ(viewers(ElementKind::Float16), Names{"npu::f16"});
  // The quantization plays no part.
  EXPECT_TRUE(
      unwrap(ElementType::new_int8_per_axis({1, 2}, AxisIndex(0))).is_representable<std::int8_t>());
}

// ---- quantization queries ----------------------------------------------------

TEST(ElementType, QueriesOfTypesWithoutQuantization) {
  ElementType f32 = ElementType::of(ElementKind::Float32);
  ElementType b = ElementType::of(ElementKind::Bool);
  ElementType f64 = ElementType::of(ElementKind::Float64);
  ElementType f8 = ElementType::of(ElementKind::Float8e4m3);
  EXPECT_EQ(f32.scale(), 1.0);
  EXPECT_EQ(b.scales(), std::vector<double>{1.0});
  EXPECT_TRUE(std::isnan(f64.scale()));
  EXPECT_EQ(f8.scale(), kInf);
  EXPECT_EQ(f64.zero_points(), std::vector<std::int32_t>{std::numeric_limits<std::int32_t>::min()});
  EXPECT_EQ(f8.zero_point(), 0);
  EXPECT_EQ(f32.min_max().value(), std::pair(-kInf, kInf));
  EXPECT_EQ(b.min_max().value(), std::pair(0.0, 1.0));
  EXPECT_EQ(f8.quantization_parameters(), (std::vector<QuantizationParameter>{{-kInf, kInf}}));
  EXPECT_EQ(panic_message([&] { f8.scales(); }), "not yet implemented");
  EXPECT_EQ(panic_message([&] { (void)f8.min_max(); }), "not yet implemented");
  for (auto kind : {ElementKind::RawInt4, ElementKind::RawInt64}) {
    ElementType raw = ElementType::of(kind);
    std::string stop = fmt::format(
        "internal error: entered unreachable code: {} is not quantized type", raw.name());
    EXPECT_EQ(panic_message([&] { raw.scale(); }), stop);
    EXPECT_EQ(panic_message([&] { raw.zero_points(); }), stop);
    EXPECT_EQ(panic_message([&] { (void)raw.min_max(); }), stop);
    EXPECT_EQ(panic_message([&] { raw.quantization_parameters(); }), stop);
  }
}

TEST(ElementType, ScaleAndZeroPointFromRanges) {
  struct Row {
    ElementKind kind;
    double min, max;
    double scale;
    std::int32_t zero_point;
  };
  const Row rows[] = {
      {ElementKind::Uint8, 0, 255, 1.0, 0},        {ElementKind::Uint8, -1, 1, 2.0 / 255, 128},
      {ElementKind::Int8, -1, 1, 2.0 / 255, 0},    {ElementKind::Int4, -1, 1, 2.0 / 15, 0},
      {ElementKind::Int16, -1, 1, 2.0 / 65535, 0}, {ElementKind::Int8, 0, 0, kQuantEpsilon, -128},
  };
  for (const auto& r : rows) {
    ElementType t = quantized(r.kind, {{r.min, r.max}});
    EXPECT_EQ(t.scale(), r.scale) << t.name();
    EXPECT_EQ(t.zero_point_and_scale(), std::pair(r.zero_point, r.scale)) << t.name();
  }
  EXPECT_EQ(to_debug(unwrap(ElementType::new_int32(1.0)).quantization_parameter()),
            "QuantizationParameter { min: -2147483648.0, max: 2147483647.0 }");
  ElementType i32 = unwrap(ElementType::new_int32(0.25));
  EXPECT_EQ(i32.zero_point(), 0);
  EXPECT_EQ(i32.scale(), 0.25);
  // A one-point range far from zero: the quotient saturates and the
  // subtraction overflows.
  EXPECT_EQ(panic_message([] {
              quantized(ElementKind::Int32, {{1e300, 1e300}}).zero_point();
            }),
            "attempt to subtract with overflow");
}

TEST(ElementType, PerAxisTypesUseTheListForms) {
  ElementType t = quantized(ElementKind::Int8, {{-1, 1}, {0, 2.55}, {-2.55, 0}}, axes_of({0}));
  EXPECT_FALSE(t.is_per_tensor_quantized());
  EXPECT_EQ(t.zero_points(), (std::vector<std::int32_t>{0, -128, 127}));
  EXPECT_EQ(t.scales().size(), 3u);
  EXPECT_EQ(t.min_max().error().message(), "length of quantization parameter (3) should match 1");
  EXPECT_EQ(panic_message([&] { t.scale(); }),
            "assertion `left == right` failed\n  left: 3\n right: 1");
  EXPECT_EQ(panic_message([&] { t.quantization_parameter(); }),
            "assertion `left == right` failed\n  left: 3\n right: 1");
  EXPECT_EQ(t.value_range(), std::pair(-2.55, 2.55));
}

TEST(QuantizationParameter, FromRange) {
  struct Row {
    double min, max, want_min, want_max;
  };
  const Row rows[] = {
      {2, 5, 0, 5},   {-5, -2, -5, 0},
      {-3, 4, -3, 4}, {0, 0, 0, kQuantEpsilon},
      {1, 1, 0, 1},   {-0.0, -0.0, -0.0, kQuantEpsilon},
  };
  for (const auto& r : rows) {
    auto p = QuantizationParameter::from_range(r.min, r.max).value();
    EXPECT_EQ(p.range(), std::pair(r.want_min, r.want_max)) << r.min << " " << r.max;
    EXPECT_EQ(std::signbit(p.min), std::signbit(r.want_min));
  }
  EXPECT_EQ(QuantizationParameter::from_range(1, 0.5).error().message(),
            "min_value(1) should be less than or equal to max_value(0.5)");
  EXPECT_EQ(QuantizationParameter::from_range(std::nan(""), 1).error().message(),
            "min_value(NaN) should be less than or equal to max_value(1)");
  EXPECT_EQ(QuantizationParameter::from_range(-1.7e308, 1.7e308).error().message(),
            "max(17" + std::string(307, '0') + ")-min(-17" + std::string(307, '0') +
                ") should be finite number");
}

TEST(QuantizationParameter, FromScaleZeroPoint) {
  auto p = QuantizationParameter::from_scale_zero_point<std::int32_t>(0.5, 0).value();
  EXPECT_EQ(p.range(), std::pair(-1073741824.0, 1073741823.5));
  EXPECT_EQ(p.zero_point<std::int32_t>(), 0);
  EXPECT_EQ((QuantizationParameter::from_scale_zero_point<std::uint8_t>(0.1, 10).value().range()),
            std::pair(-1.0, 24.5));
  EXPECT_EQ(QuantizationParameter::from_scale_zero_point<std::int8_t>(kInf, 0).error().message(),
            "abnormal scale: inf");
  EXPECT_EQ(panic_message(
                [] { (void)QuantizationParameter::from_scale_zero_point<std::int32_t>(1, -5); }),
            "attempt to subtract with overflow");
}

TEST(QuantizationParameter, ListForms) {
  const QuantizationParameter params[] = {{-1, 1}, {0, 2.55}, {0, 0}};
  EXPECT_EQ(zero_points_of<std::uint8_t>(params), (std::vector<std::int32_t>{128, 0, 0}));
  EXPECT_EQ(zero_points_of<i4>(params), (std::vector<std::int32_t>{0, -8, -8}));
  std::vector<double> scales = {9};
  std::vector<std::int32_t> zero_points;
  split_scales_and_zero_points(std::span(params).first(2), scales, zero_points);
  EXPECT_EQ(scales, (std::vector<double>{9, 2.0 / 255, 2.55 / 255}));
  EXPECT_EQ(zero_points, (std::vector<std::int32_t>{0, -128}));
  const std::pair<std::uint8_t, QuantizationParameter> codes[] = {{200, {-1, 1}}, {0, {0, 255}}};
  EXPECT_EQ(offset_codes_u8(codes), (std::vector<std::int32_t>{72, 0}));
  const std::pair<std::uint8_t, QuantizationParameter> far[] = {{0, {-1e12, -1e12 + 1}}};
  EXPECT_EQ(panic_message([&] { offset_codes_u8(far); }), "attempt to negate with overflow");
}

TEST(ElementType, QuantizationParameterAt) {
  const std::uint64_t shape[] = {2, 3};
  const std::uint64_t pos[] = {1, 2};
  std::vector<QuantizationParameter> six;
  for (int i = 0; i < 6; ++i) six.push_back({-1.0 * i, 1.0 * i});
  EXPECT_EQ(quantized(ElementKind::Int8, six, axes_of({1})).quantization_parameter_at(shape, pos),
            six[2]);
  EXPECT_EQ(
      quantized(ElementKind::Int8, six, axes_of({0, 1})).quantization_parameter_at(shape, pos),
      six[5]);
  EXPECT_EQ(
      quantized(ElementKind::Int8, six, axes_of({1, 0})).quantization_parameter_at(shape, pos),
      six[5]);  // 2 x 2 + 1
  EXPECT_EQ(quantized(ElementKind::Int8, six).quantization_parameter_at(shape, pos), six[0]);
  const std::uint64_t outside[] = {1, 3};
  EXPECT_EQ(
      quantized(ElementKind::Int8, six).quantization_parameter_at(shape, outside).error().message(),
      "invalid pos([1, 3]) in shape([2, 3])");
  EXPECT_EQ(quantized(ElementKind::Int8, six)
                .quantization_parameter_at(shape, std::span(pos, 1))
                .error()
                .message(),
            "the length of shape and pos should be equal.");
  EXPECT_EQ(quantized(ElementKind::Int8, six, axes_of({2}))
                .quantization_parameter_at(shape, pos)
                .error()
                .message(),
            "invalid quantization axes([AxisIndex(2)]) for shape([2, 3])");
  EXPECT_EQ(quantized(ElementKind::Int8, {six[0], six[1]}, axes_of({1}))
                .quantization_parameter_at(shape, pos)
                .error()
                .message(),
            "quantization parameter should exist.");
  EXPECT_EQ(ElementType::of(ElementKind::Bool).quantization_parameter_at(shape, pos).value(),
            (QuantizationParameter{0, 1}));
  EXPECT_EQ(ElementType::of(ElementKind::Float16).quantization_parameter_at(shape, pos).value(),
            (QuantizationParameter{-kInf, kInf}));
}

TEST(ElementType, ExpSumShiftBits) {
  ElementType narrow = quantized(ElementKind::Uint8, {{-1, 1}});
  EXPECT_EQ(narrow.exp_sum_shift_bits(1), 8u);
  EXPECT_EQ(quantized(ElementKind::Int8, {{-500, 500}}).exp_sum_shift_bits(1000), 8u);
  // exp(-2) x 99 + 1 = 14.4: 8 + log2(14.4) = 11.85 -> 11.
  EXPECT_EQ(narrow.exp_sum_shift_bits(100), 11u);
  EXPECT_EQ(panic_message([&] { narrow.exp_sum_shift_bits(0); }),
            "attempt to subtract with overflow");
  EXPECT_EQ(panic_message([] { unwrap(ElementType::new_int32(1)).exp_sum_shift_bits(2); }),
            "Invalid element type(i32)");
}

TEST(ElementType, PerTensorConstructors) {
  EXPECT_EQ(ElementType::new_uint8(128, 0).error().message(), "scale(0) should not be zero");
  EXPECT_EQ(ElementType::new_uint8(128, -0.0).error().message(), "scale(-0) should not be zero");
  EXPECT_EQ(ElementType::new_uint8(128, std::nan("")).error().message(), "abnormal scale: NaN");
  ElementType u8 = unwrap(ElementType::new_uint8(128, 2.0 / 255));
  EXPECT_EQ(u8.quantization_parameter(),
            (QuantizationParameter{-128 * (2.0 / 255), 127 * (2.0 / 255)}));
  EXPECT_EQ(u8.zero_point(), 128);
  EXPECT_TRUE(unwrap(ElementType::new_int4(0, 1)).is_int4());
  EXPECT_TRUE(unwrap(ElementType::new_int4_decoded(0, 1)).is_int4_decoded());
  ElementType d = unwrap(ElementType::new_double_int4(1, 0.5));
  EXPECT_TRUE(d.is_double_int4());
  EXPECT_EQ(d.quantization_parameter(), (QuantizationParameter{-4.5, 3}));
  EXPECT_EQ(unwrap(ElementType::new_int8(-3, 1)).zero_point(), -3);
  EXPECT_EQ(ElementType::new_int32(kInf).error().message(), "abnormal scale: inf");
}

TEST(ElementType, HashesInUnorderedSets) {
  std::unordered_set<ElementType, Hash> set;
  set.insert(ElementType::Float32{});
  set.insert(unwrap(ElementType::new_int8(0, 0.5)));
  set.insert(unwrap(ElementType::new_int8(0, 0.5)));
  EXPECT_EQ(set.size(), 2u);
}

}  // namespace
}  // namespace npu
