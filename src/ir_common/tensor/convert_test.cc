// Changing a tensor's element type with its data, and widening floating-point
// tensors to 32-bit floats.
#include "ir_common/tensor/convert.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "ir_common/tensor/quantize.h"
#include "ir_common/testing.h"
#include "utils/algo/ndarray.h"
#include "utils/core/text.h"

namespace npu {
namespace {

using Sizes = std::vector<std::uint64_t>;

template <typename T>
Tensor make(Sizes sizes, ElementType type, std::vector<T> values) {
  return unwrap(Tensor::new_with_buffer(UnlabeledShape(std::move(sizes)), std::move(type),
                                        Buffer::from_slice<T>(values)));
}

template <typename T>
std::vector<T> values_of(const Buffer& b) {
  auto s = b.as_slice_of<T>();
  return {s.begin(), s.end()};
}

std::vector<std::uint32_t> float_bits(const Buffer& b) {
  std::vector<std::uint32_t> out;
  for (float f : b.as_slice_of<float>()) out.push_back(std::bit_cast<std::uint32_t>(f));
  return out;
}

std::vector<double> reals(const Tensor& t) {
  return unwrap(dequantize(t)).to_vec();
}

ElementType range_type(ElementKind kind, double min, double max) {
  return ElementType::of(kind, QuantizationInfo{{{min, max}}, {}});
}

// ---- change_element_type ----------------------------------------------------------

TEST(ChangeElementType, WithoutDataOnlyTheTypeChanges) {
  Tensor u(UnlabeledShape(Sizes{4}), range_type(ElementKind::Uint8, -1, 1));
  ASSERT_TRUE(change_element_type(u, range_type(ElementKind::Int8, -7, 7)));
  // A quantized new type takes the old quantization.
  EXPECT_EQ(u.element_type, range_type(ElementKind::Int8, -1, 1));
  EXPECT_TRUE(u.buffer.empty());

  Tensor f(UnlabeledShape(Sizes{4}), ElementType::Float32{});
  ASSERT_TRUE(change_element_type(f, range_type(ElementKind::Int16, -7, 7)));
  // From a type that is not quantized: its value range as the one parameter.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(f.element_type, range_type(ElementKind::Int16, -kInf, kInf));
  ASSERT_TRUE(change_element_type(f, ElementType::Bfloat16{}));
  EXPECT_EQ(f.element_type, ElementType(ElementType::Bfloat16{}));
}

TEST(ChangeElementType, KeepsTheRealValues) {
  // Codes 128 +- n at scale 0.5.
  ElementType u8 = unwrap(ElementType::new_uint8(128, 0.5));
  Tensor t = make<std::uint8_t>({4}, u8, {128, 130, 126, 255});
  const std::vector<double> before = reals(t);
  EXPECT_EQ(before, (std::vector<double>{0, 1, -1, 63.5}));

  ASSERT_TRUE(change_element_type(t, unwrap(ElementType::new_int8(0, 1.0))));
  ASSERT_TRUE(t.element_type.is_int8());
  EXPECT_EQ(t.element_type.quantization_parameters(), u8.quantization_parameters());
  EXPECT_EQ(reals(t), before);
  EXPECT_EQ(values_of<std::int8_t>(t.buffer), (std::vector<std::int8_t>{0, 2, -2, 127}));

  ASSERT_TRUE(change_element_type(t, range_type(ElementKind::Int16, -1, 1)));
  ASSERT_TRUE(t.element_type.is_int16());
  EXPECT_EQ(t.element_type.quantization_parameters(), u8.quantization_parameters());
  std::vector<double> widened = reals(t);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(widened[i], before[i], 0.01);

  Tensor f = make<float>({3}, ElementType::Float32{}, {1.5f, -2.0f, 0.25f});
  ASSERT_TRUE(change_element_type(f, ElementType::Float16{}));
  ASSERT_TRUE(change_element_type(f, ElementType::Float32{}));
  EXPECT_EQ(values_of<float>(f.buffer), (std::vector<float>{1.5f, -2.0f, 0.25f}));
}

TEST(ChangeElementType, FailuresLeaveTheTensorUnchanged) {
  // Dequantizing fails: the buffer is shorter than the shape.
  Tensor short_data(UnlabeledShape(Sizes{4}), ElementType::Float32{});
  short_data.buffer = Buffer::from_slice<float>(std::vector<float>{1, 2});
  const Tensor before = short_data;
  auto result = change_element_type(short_data, ElementType::Float16{});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().display().rfind("shape range exceeds the buffer(8)", 0), 0u);
  EXPECT_EQ(short_data, before);

  // Storing fails: DoubleInt4 data cannot be written from the values.
  Tensor q = make<std::int8_t>({2}, unwrap(ElementType::new_int8(0, 1.0)), {3, -3});
  const Tensor kept = q;
  EXPECT_ERROR(change_element_type(q, range_type(ElementKind::DoubleInt4, -1, 1)),
               "Invalid type reference of `npu_alu::types::i4` to tensor of type `" +
                   to_debug(ElementType::of(ElementKind::DoubleInt4,
                                            *kept.element_type.quantization_info())) +
                   "`");
  EXPECT_EQ(q, kept);
}

TEST(ChangeElementType, StopsOnAnOldTypeWithoutARange) {
  Tensor f8(UnlabeledShape(Sizes{1}), ElementType::Float8e4m3{});
  EXPECT_PANIC((void)change_element_type(f8, ElementType::Float32{}), "not yet implemented");
}

// ---- widen_to_f32 ---------------------------------------------------------------

TEST(WidenToF32, ConvertsEveryFloatingPointWidth) {
  struct Case {
    const char* name;
    ElementType type;
    Buffer data;
    std::vector<std::uint32_t> expected;
  };
  std::vector<Case> cases;
  cases.push_back({"bfloat16",
                   ElementType::Bfloat16{},
                   Buffer::from_slice<std::int16_t>(std::vector<std::int16_t>{
                       0x3F80, static_cast<std::int16_t>(0x8001), 0x7FC1,
                       static_cast<std::int16_t>(0xFF80), 0x0001, 0x7F80}),
                   {0x3F800000, 0x80000000, 0x7FC00000, 0xFF800000, 0x00000000, 0x7F800000}});
  cases.push_back({"half",
                   ElementType::Float16{},
                   Buffer::from_slice<std::int16_t>(std::vector<std::int16_t>{
                       0x0001, static_cast<std::int16_t>(0xFE00), 0x3C00,
                       static_cast<std::int16_t>(0x8000), 0x7C00, 0x7C01}),
                   {0x33800000, 0x7FC00000, 0x3F800000, 0x80000000, 0x7F800000, 0x7FC00000}});
  cases.push_back({"e4m3",
                   ElementType::Float8e4m3{},
                   Buffer::from_bytes(std::vector<std::uint8_t>{0x7E, 0x38}),
                   {std::bit_cast<std::uint32_t>(448.0f), std::bit_cast<std::uint32_t>(1.0f)}});
  cases.push_back({"e5m2",
                   ElementType::Float8e5m2{},
                   Buffer::from_bytes(std::vector<std::uint8_t>{0x7B, 0x3C}),
                   {std::bit_cast<std::uint32_t>(57344.0f), std::bit_cast<std::uint32_t>(1.0f)}});
  cases.push_back({"double",
                   ElementType::Float64{},
                   Buffer::from_slice<double>(std::vector<double>{
                       1.5, std::nan(""), 1e300, -1e300, 0x1.fffffe8p127, 0x1.ffffffp127, 1e-50}),
                   {0x3FC00000, 0x7FC00000, 0x7F800000, 0xFF800000, 0x7F7FFFFF, 0x7F800000, 0}});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The shape counts one element; all used bytes are converted.
    Tensor t(UnlabeledShape(Sizes{1}), c.type);
    t.buffer = c.data;
    Buffer old = t.buffer;
    widen_to_f32(t, ElementType::Float32{});
    EXPECT_EQ(float_bits(t.buffer), c.expected);
    EXPECT_EQ(t.buffer.size(), 4 * c.expected.size());
    EXPECT_EQ(t.buffer.capacity(), t.buffer.size());
    EXPECT_TRUE(t.element_type.is_float32());
    EXPECT_EQ(t.shape, TensorShape(UnlabeledShape(Sizes{1})));
    EXPECT_EQ(old, c.data);  // other holders keep the old bytes
  }
}

TEST(WidenToF32, Float32KeepsItsMemory) {
  Tensor t = make<float>({2}, ElementType::Float32{}, {1, 2});
  const BufferMemory* mem = &t.buffer.mem();
  widen_to_f32(t, ElementType::Float32{});
  EXPECT_EQ(&t.buffer.mem(), mem);
  EXPECT_EQ(values_of<float>(t.buffer), (std::vector<float>{1, 2}));

  Tensor empty(UnlabeledShape(Sizes{0}), ElementType::Float16{});
  widen_to_f32(empty, ElementType::Float32{});
  EXPECT_TRUE(empty.buffer.empty());
  EXPECT_TRUE(empty.element_type.is_float32());
}

TEST(WidenToF32, StopsBeforeAnythingChanges) {
  Tensor odd(UnlabeledShape(Sizes{1}), ElementType::Float16{});
  odd.buffer = Buffer::from_bytes(std::vector<std::uint8_t>{0, 0x3C, 0});
  const Tensor before = odd;
  EXPECT_PANIC(widen_to_f32(odd, ElementType::Float32{}),
               "assertion `left == right` failed\n  left: 1\n right: 0");
  EXPECT_EQ(odd, before);

  Tensor i8 = make<std::int8_t>({1}, unwrap(ElementType::new_int8(0, 1.0)), {1});
  const Tensor kept = i8;
  EXPECT_PANIC(widen_to_f32(i8, ElementType::Float32{}),
               "internal error: entered unreachable code");
  EXPECT_EQ(i8, kept);
}

}  // namespace
}  // namespace npu
