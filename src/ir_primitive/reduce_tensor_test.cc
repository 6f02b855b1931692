#include "ir_primitive/reduce_tensor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "ir_common/shape/labeled_shape.h"
#include "ir_common/tensor/tensor.h"
#include "utils/core/testing.h"

namespace npu::prim {
namespace {

template <typename T>
Tensor tensor_of(std::vector<std::uint64_t> sizes, ElementType type, std::vector<T> values) {
  return unwrap(Tensor::new_with_buffer(UnlabeledShape(std::move(sizes)), std::move(type),
                                        Buffer::from_slice<T>(values)));
}

template <typename T>
std::vector<T> reduced(const Tensor& t, std::vector<std::uint64_t> axes, ReduceOpKind op) {
  Buffer b = unwrap(reduce_tensor<T>(t, axes, op));
  auto bytes = b.as_slice();
  std::vector<T> out(bytes.size() / sizeof(T));
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
  return out;
}

const ElementType f32 = ElementType::of(ElementKind::Float32);

TEST(ReduceTensorTest, Identities) {
  using K = ReduceOpKind;
  EXPECT_EQ(reduce_identity<std::int8_t>(K::Max), -128);
  EXPECT_EQ(reduce_identity<std::int8_t>(K::Min), 127);
  EXPECT_EQ(reduce_identity<std::uint8_t>(K::Max), 0);
  EXPECT_EQ(reduce_identity<std::uint8_t>(K::Min), 255);
  EXPECT_EQ(reduce_identity<std::int16_t>(K::Max), -32768);
  EXPECT_EQ(reduce_identity<std::int32_t>(K::Min), 2147483647);
  EXPECT_EQ(reduce_identity<std::int64_t>(K::Max), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(reduce_identity<std::int64_t>(K::Mul), 1);
  EXPECT_EQ(reduce_identity<std::int32_t>(K::Add), 0);

  struct Bits16 {
    K op;
    std::uint16_t half;
    std::uint16_t brain;
  };
  for (const Bits16& c : {Bits16{K::Add, 0x0000, 0x0000}, Bits16{K::Mul, 0x3C00, 0x3F80},
                          Bits16{K::Max, 0xFBFF, 0xFF7F}, Bits16{K::Min, 0x7BFF, 0x7F7F}}) {
    EXPECT_EQ(reduce_identity<f16>(c.op).bits, c.half);
    EXPECT_EQ(reduce_identity<bf16>(c.op).bits, c.brain);
  }
  EXPECT_EQ(std::bit_cast<std::uint32_t>(reduce_identity<float>(K::Max)), 0xFF7FFFFFu);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(reduce_identity<float>(K::Min)), 0x7F7FFFFFu);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(reduce_identity<double>(K::Max)), 0xFFEFFFFFFFFFFFFFu);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(reduce_identity<double>(K::Min)), 0x7FEFFFFFFFFFFFFFu);
  EXPECT_EQ(reduce_identity<double>(K::Mul), 1.0);

  EXPECT_PANIC(reduce_identity<float>(K::Sub), "No identity value for operator Sub");
  EXPECT_PANIC(reduce_identity<std::uint8_t>(K::Div), "No identity value for operator Div");
}

TEST(ReduceTensorTest, FoldsFromTheIdentity) {
  const float inf = std::numeric_limits<float>::infinity();
  const float lowest = std::numeric_limits<float>::lowest();
  Tensor t = tensor_of<float>({2, 3}, f32, {-inf, -inf, -inf, 1, 5, 2});
  EXPECT_EQ(reduced<float>(t, {1}, ReduceOpKind::Max), (std::vector<float>{lowest, 5}));
  EXPECT_EQ(reduced<float>(t, {0}, ReduceOpKind::Min), (std::vector<float>{-inf, -inf, -inf}));
  EXPECT_EQ(reduced<float>(t, {0, 1}, ReduceOpKind::Add), (std::vector<float>{-inf}));
  EXPECT_EQ(reduced<float>(t, {}, ReduceOpKind::Mul),
            (std::vector<float>{-inf, -inf, -inf, 1, 5, 2}));

  Tensor positive = tensor_of<float>({2}, f32, {inf, inf});
  EXPECT_EQ(reduced<float>(positive, {0}, ReduceOpKind::Min),
            (std::vector<float>{std::numeric_limits<float>::max()}));

  // An axis of length 0 leaves every output element at the identity.
  Tensor empty = tensor_of<float>({2, 0}, f32, {});
  EXPECT_EQ(reduced<float>(empty, {1}, ReduceOpKind::Max), (std::vector<float>{lowest, lowest}));
  EXPECT_EQ(reduced<float>(empty, {1}, ReduceOpKind::Add), (std::vector<float>{0, 0}));
  EXPECT_EQ(reduced<float>(empty, {1}, ReduceOpKind::Mul), (std::vector<float>{1, 1}));
}

TEST(ReduceTensorTest, IntegerCodesWrapInTheirType) {
  ElementType u8 = unwrap(ElementType::new_uint8(10, 0.5));
  Tensor codes = tensor_of<std::uint8_t>({2, 2}, u8, {200, 100, 3, 4});
  EXPECT_EQ(reduced<std::uint8_t>(codes, {1}, ReduceOpKind::Add),
            (std::vector<std::uint8_t>{44, 7}));
  EXPECT_EQ(reduced<std::uint8_t>(codes, {0}, ReduceOpKind::Mul),
            (std::vector<std::uint8_t>{88, 144}));
  EXPECT_EQ(reduced<std::uint8_t>(codes, {0, 1}, ReduceOpKind::Max),
            (std::vector<std::uint8_t>{200}));
  EXPECT_EQ(reduced<std::uint8_t>(codes, {0, 1}, ReduceOpKind::Min),
            (std::vector<std::uint8_t>{3}));

  Tensor wide = tensor_of<std::int64_t>({3}, ElementType::of(ElementKind::RawInt64),
                                        {std::numeric_limits<std::int64_t>::max(), 1, -5});
  EXPECT_EQ(reduced<std::int64_t>(wide, {0}, ReduceOpKind::Add),
            (std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::max() - 4}));
}

TEST(ReduceTensorTest, HalfPrecision) {
  Tensor t = tensor_of<f16>({3}, ElementType::of(ElementKind::Float16),
                            {f16::from_f32(1.5f), f16::from_f32(-2.0f), f16::from_f32(4.0f)});
  EXPECT_EQ(reduced<f16>(t, {0}, ReduceOpKind::Add)[0].to_f32(), 3.5f);
  EXPECT_EQ(reduced<f16>(t, {0}, ReduceOpKind::Mul)[0].to_f32(), -12.0f);
  EXPECT_EQ(reduced<f16>(t, {0}, ReduceOpKind::Max)[0].to_f32(), 4.0f);
  EXPECT_EQ(reduced<f16>(t, {0}, ReduceOpKind::Min)[0].to_f32(), -2.0f);
}

TEST(ReduceTensorTest, WrongElementTypeIsAnErrorEvenForSub) {
  Tensor t = tensor_of<float>({2}, f32, {1, 2});
  for (ReduceOpKind op : {ReduceOpKind::Add, ReduceOpKind::Sub}) {
    auto r = reduce_tensor<std::int32_t>(t, std::vector<std::uint64_t>{0}, op);
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(r.error().display().starts_with("Invalid type reference of `i32`"))
        << r.error().display();
  }
  EXPECT_PANIC((void)reduce_tensor<float>(t, std::vector<std::uint64_t>{}, ReduceOpKind::Sub),
               "No identity value for operator Sub");
  EXPECT_PANIC((void)reduce_tensor<float>(t, std::vector<std::uint64_t>{0}, ReduceOpKind::Div),
               "No identity value for operator Div");
}

}  // namespace
}  // namespace npu::prim
