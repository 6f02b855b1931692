#include <gtest/gtest.h>

#include "config/presets.h"
#include "ir_common/tensor/tensor.h"
#include "ir_common/testing.h"
#include "utils/core/text.h"

namespace npu {
namespace {

using testing::bytes_of;

using Bytes = std::vector<std::uint8_t>;

template <QuantCode T>
ElementType quantized(ElementKind kind, std::int32_t zero_point, double scale = 1.0) {
  auto p = QuantizationParameter::from_scale_zero_point<T>(scale, zero_point).value();
  return ElementType::of(kind, QuantizationInfo{{p}, {}});
}

Tensor vector_of(ElementType type, std::uint64_t n, Bytes bytes) {
  Tensor t(UnlabeledShape({n}), std::move(type));
  if (!bytes.empty()) t.buffer = Buffer::from_bytes(bytes);
  return t;
}

TEST(TensorInt4, PacksLowHalfFirst) {
  ElementType decoded = quantized<i4>(ElementKind::Int4Decoded, 0, 0.5);
  Tensor t = vector_of(decoded, 3, {1, 0xFF, 3}).encode_i4();
  EXPECT_TRUE(t.element_type.is_int4());
  EXPECT_EQ(*t.element_type.quantization_info(), *decoded.quantization_info());
  EXPECT_EQ(bytes_of(t), (Bytes{0xF1, 0x03}));

  Tensor back = std::move(t).decode_i4();
  EXPECT_EQ(back.element_type, decoded);
  EXPECT_EQ(bytes_of(back), (Bytes{1, 0xFF, 3}));

  // Values outside -8..7 are packed by their low four bits.
  EXPECT_EQ(bytes_of(vector_of(decoded, 2, {8, 17}).encode_i4().decode_i4()), (Bytes{0xF8, 1}));
}

TEST(TensorInt4, RoundTripsOddAndEvenCounts) {
  ElementType decoded = quantized<i4>(ElementKind::Int4Decoded, 0);
  for (std::uint64_t n = 1; n <= 9; ++n) {
    Bytes values;
    for (std::uint64_t i = 0; i < n; ++i)
      values.push_back(static_cast<std::uint8_t>(i * 5 % 16 - 8));
    Tensor packed = vector_of(decoded, n, values).encode_i4();
    ASSERT_EQ(packed.buffer.size(), (n + 1) / 2) << n;
    if (n % 2 == 1) {
      EXPECT_EQ(packed.buffer.as_slice().back() >> 4, 0) << n;
    }
    Bytes packed_bytes = bytes_of(packed);
    Tensor decoded_again = std::move(packed).decode_i4();
    EXPECT_EQ(bytes_of(decoded_again), values) << n;
    EXPECT_EQ(bytes_of(std::move(decoded_again).encode_i4()), packed_bytes) << n;
  }
}

TEST(TensorInt4, OtherTypesAndEmptyBuffersPassThrough) {
  // Inconsistent with its shape, but not a 4-bit type: untouched, unchecked.
  Tensor f = vector_of(ElementType::Float32{}, 4, {1, 2, 3});
  EXPECT_EQ(std::move(f).encode_i4().buffer.size(), 3u);
  EXPECT_EQ(vector_of(ElementType::Float32{}, 4, {1}).decode_i4().buffer.size(), 1u);
  EXPECT_EQ(vector_of(ElementType::Float32{}, 4, {1}).decode_double_i4().buffer.size(), 1u);

  Tensor empty = vector_of(quantized<i4>(ElementKind::Int4, 0), 5, {}).decode_i4();
  EXPECT_TRUE(empty.element_type.is_int4_decoded());
  EXPECT_TRUE(empty.buffer.empty());
}

TEST(TensorInt4, InconsistentResultStops) {
  try {
    vector_of(quantized<i4>(ElementKind::Int4, 0), 5, {0x21}).decode_i4();
    ADD_FAILURE() << "no panic";
  } catch (const Panic& p) {
    EXPECT_TRUE(p.message().starts_with(
        "called `Result::unwrap()` on an `Err` value: Invalid buffer length(2 B) != (5 B)"))
        << p.message();
  }
}

TEST(TensorInt4, DecodesDoubleInt4OnBufferShapes) {
  testing::ScopedConfig sorvan(config::Config::from_preset(config::Preset::Sorvan));
  auto shape = BufferShape::new_checked({AxisTagSize(LabelTag{"a"}, 64)}, {},
                                        {AxisTagSize(LabelTag{"t"}, 2)}, 2)
                   .value();
  ElementType type = quantized<i4>(ElementKind::DoubleInt4, 0);
  Bytes bytes(128, 0);
  bytes[0] = 0x8F;
  bytes[1] = 0x17;
  Tensor t(shape, type);
  t.buffer = Buffer::from_bytes(bytes);
  Tensor d = std::move(t).decode_double_i4();
  EXPECT_TRUE(d.element_type.is_int4_decoded());
  EXPECT_EQ(d.shape.get_if<BufferShape>()->tail_shape.back().size, 4u);
  ASSERT_EQ(d.buffer.size(), 256u);
  EXPECT_EQ(Bytes(d.buffer.as_slice().begin(), d.buffer.as_slice().begin() + 4),
            (Bytes{0xFF, 0xF8, 7, 1}));

  EXPECT_PANIC(vector_of(type, 2, {0, 0}).decode_double_i4(), "not implemented");
}

TEST(TensorFill, ZerosAreTheZeroPoint) {
  struct Case {
    ElementType type;
    std::uint64_t n;
    Bytes bytes;
  };
  const Case cases[] = {
      {ElementType::Float32{}, 2, Bytes(8, 0)},
      {ElementType::Float16{}, 1, Bytes(2, 0)},
      {ElementType::Bool{}, 3, Bytes(3, 0)},
      {ElementType::new_uint8(128, 1.0).value(), 3, Bytes(3, 0x80)},
      {ElementType::new_int8(-3, 1.0).value(), 2, Bytes(2, 0xFD)},
      {quantized<std::int16_t>(ElementKind::Int16, -2), 2, {0xFE, 0xFF, 0xFE, 0xFF}},
      // Scale 1, zero point -2.
      {ElementType::Int32{QuantizationInfo{{{-2147483646.0, 2147483649.0}}, {}}},
       1,
       {0xFE, 0xFF, 0xFF, 0xFF}},
      {ElementType::new_int4_decoded(-5, 1.0).value(), 2, {0xFB, 0xFB}},
      {ElementType::new_int4(-8, 1.0).value(), 5, {0x88, 0x88, 0x08}},
      {ElementType::new_double_int4(3, 1.0).value(), 2, {0x33, 0x33}},
  };
  for (const Case& c : cases) {
    Tensor t = vector_of(c.type, c.n, {1});
    t.fill_zeros();
    EXPECT_EQ(bytes_of(t), c.bytes) << to_debug(c.type);
    EXPECT_TRUE(t.validate()) << to_debug(c.type);
  }

  EXPECT_PANIC(vector_of(ElementType::Float8e4m3{}, 1, {}).fill_zeros(), "not yet implemented");
  EXPECT_PANIC(vector_of(ElementType::RawUint8{}, 1, {}).fill_zeros(),
               "internal error: entered unreachable code");
  EXPECT_PANIC(vector_of(ElementType::RawInt64{}, 1, {}).fill_zeros(),
               "internal error: entered unreachable code: raw_i64 is not quantized type");
  ElementType per_axis = ElementType::new_int8_per_axis({1.0, 2.0}, AxisIndex(0)).value();
  EXPECT_PANIC(vector_of(per_axis, 2, {}).fill_zeros(),
               "assertion `left == right` failed\n  left: 2\n right: 1");
}

TEST(TensorFill, AlignedAndStoredVolumes) {
  testing::ScopedConfig sorvan(config::Config::from_preset(config::Preset::Sorvan));
  // W = 3 is padded to the MAC width of 32.
  auto la = LoweredActivationShape::new_checked(AxisSizeMap{{Axis::Batch, 1},
                                                            {Axis::HeightOuter, 1},
                                                            {Axis::ChannelOuter, 64},
                                                            {Axis::Height, 1},
                                                            {Axis::Channel, 1},
                                                            {Axis::Width, 3}},
                                                3)
                .value();
  Tensor t(la, ElementType::new_uint8(128, 1.0).value());
  t.fill_zeros();
  EXPECT_EQ(bytes_of(t), Bytes(64 * 32, 0x80));
  t.fill_zero_bits();
  EXPECT_EQ(bytes_of(t), Bytes(64 * 3, 0));

  Tensor packed = vector_of(ElementType::new_int4(-8, 1.0).value(), 5, {});
  packed.fill_zero_bits();
  EXPECT_EQ(bytes_of(packed), Bytes(3, 0));
  EXPECT_PANIC(vector_of(ElementType::Float8e5m2{}, 1, {}).fill_zero_bits(), "not yet implemented");
}

TEST(TensorFill, ZerosPerSlice) {
  testing::ScopedConfig sorvan(config::Config::from_preset(config::Preset::Sorvan));
  Tensor t = Tensor::zeros_per_slice(64);
  EXPECT_EQ(bytes_of(t), Bytes(4096, 0));
  EXPECT_EQ(t.element_type, ElementType::new_int8(0, 1.0).value());
  EXPECT_NE(t.shape.get_if<LoweredActivationShape>(), nullptr);
  EXPECT_TRUE(t.validate());
  // A width below the MAC width is widened by the alignment.
  EXPECT_EQ(Tensor::zeros_per_slice(3).buffer.size(), 64u * 32);
}

}  // namespace
}  // namespace npu
