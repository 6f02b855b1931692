// The stored form of ATen operators and of their attribute types.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ir/aten/aten_kinds.h"
#include "utils/core/stored.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

namespace npu::ir::aten {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes le(std::uint64_t v, int n) {
  Bytes out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return out;
}
Bytes u32(std::uint32_t v) {
  return le(v, 4);
}
Bytes u64(std::uint64_t v) {
  return le(v, 8);
}
Bytes i64(std::int64_t v) {
  return le(static_cast<std::uint64_t>(v), 8);
}
Bytes f64(double v) {
  return le(std::bit_cast<std::uint64_t>(v), 8);
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Writing gives `bytes` exactly, `stored_size` counts them, and reading
// them back gives an equal value that writes the same bytes again.
template <typename T>
void expect_stored(const T& value, const Bytes& bytes) {
  SCOPED_TRACE(to_debug(value));
  EXPECT_EQ(stored::encode(value), bytes);
  EXPECT_EQ(stored::stored_size(value), bytes.size());
  auto back = stored::decode<T>(bytes);
  ASSERT_TRUE(back.has_value()) << back.error().display();
  EXPECT_EQ(*back, value);
  EXPECT_EQ(stored::encode(*back), bytes);
}

TEST(AtenStoredTest, GoldenBytes) {
  expect_stored(AtenOperator(Relu{}), Bytes{0x55, 0, 0, 0});
  expect_stored(AtenOperator(AnyDim{-1, true}), cat({u32(9), Bytes(8, 0xFF), {1}}));
  expect_stored(AtenOperator(Sort{-1, true}), cat({{0x99, 0, 0, 0}, Bytes(8, 0xFF), {1}}));
  expect_stored(AtenOperator(Softmax{-1, false}), cat({u32(95), Bytes(8, 0xFF), {0}}));
  expect_stored(AtenOperator(Clamp{std::nullopt, Scalar::from_float(6.0)}),
                cat({{0x1E, 0, 0, 0}, {0}, {1}, u32(1), {0, 0, 0, 0, 0, 0, 0x18, 0x40}}));
  expect_stored(AtenOperator(Clamp{}), cat({u32(30), {0, 0}}));
  expect_stored(AtenOperator(Arange{Scalar::from_int(10), {AtenKind::Float, Cpu{}}}),
                cat({{0x0A, 0, 0, 0}, u32(0), i64(10), {6, 0, 0, 0}, u32(0)}));
  expect_stored(AtenOperator(NativeDropout{0.5, std::nullopt}), cat({u32(1), f64(0.5), {0}}));
  expect_stored(AtenOperator(NativeDropout{0.5, true}), cat({u32(1), f64(0.5), {1, 1}}));
  expect_stored(AtenOperator(IndexTensor{std::vector<OptTensor>{std::nullopt, TensorIndex(3)}}),
                cat({{0x37, 0, 0, 0}, {1}, {2, 0, 0, 0, 0, 0, 0, 0}, {0}, {1}, u64(3)}));
  expect_stored(AtenOperator(Cumsum{1, AtenKind::Float}), cat({u32(38), i64(1), {1}, u32(6)}));
  // An absent bias is one 0 byte; the lists follow at once.
  expect_stored(AtenOperator(Convolution{std::nullopt, {1}, {}, {}, true, {}, 2}),
                cat({u32(33), {0}, u64(1), i64(1), u64(0), u64(0), {1}, u64(0), i64(2)}));
  expect_stored(AtenOperator(ViewCopy{{}}), cat({u32(191), u64(0)}));
  expect_stored(AtenOperator(Gelu{"tanh"}), cat({u32(86), u64(4), {'t', 'a', 'n', 'h'}}));
  expect_stored(AtenOperator(UpsampleNearest2dVec{std::nullopt, std::vector<double>{2.0}}),
                cat({u32(176), {0}, {1}, u64(1), f64(2.0)}));

  expect_stored(Scalar::from_bool(true), Bytes{2, 0, 0, 0, 1});
  expect_stored(Scalar::from_int(-1), cat({u32(0), Bytes(8, 0xFF)}));
  expect_stored(AtenDevice(Cuda{1}), cat({{1, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}}));
  expect_stored(TensorOptions{AtenKind::Half, Cuda{1}}, cat({u32(5), u32(1), u64(1)}));
  expect_stored(TensorOptions{AtenKind::BFloat16, Vulkan{}}, cat({u32(15), u32(3)}));
}

TEST(AtenStoredTest, EveryKindRoundTrips) {
  // Each kind with all-zero attribute bytes (a valid value of every
  // attribute type) reads as itself and writes those bytes back.
  for (std::uint32_t i = 0; i < kAtenKindCount; ++i) {
    auto op = stored::decode<AtenOperator>(cat({u32(i), Bytes(256, 0)}));
    ASSERT_TRUE(op.has_value()) << i;
    EXPECT_EQ(op->kind_index(), i);
    EXPECT_EQ(op->name(), kAtenKinds[i].name);
    Bytes bytes = stored::encode(*op);
    EXPECT_EQ(bytes, cat({u32(i), Bytes(bytes.size() - 4, 0)})) << op->name();
    EXPECT_EQ(stored::decode<AtenOperator>(bytes).value(), *op);
  }

  // A few with every attribute set.
  const AtenOperator full[] = {
      AvgPool2d{{3, 3}, {2, 2}, {1, 1}, true, false, 4},
      EmbeddingBag{true, 2, false, TensorIndex(7), true, -1},
      ScatterReduceTwo{1, "amax", true},
      VarCorrection{std::vector<std::int64_t>{0, 2}, Scalar::from_float(0.5), true},
      UpsampleBilinear2dVec{std::vector<std::int64_t>{8, 8}, true, std::vector<double>{2.0, 1.5}},
      ArangeStartStep{Scalar::from_int(0),
                      Scalar::from_float(1.5),
                      Scalar::from_bool(true),
                      {AtenKind::QUInt8, Mps{}}},
  };
  for (const AtenOperator& op : full) {
    Bytes bytes = stored::encode(op);
    EXPECT_EQ(stored::stored_size(op), bytes.size());
    auto back = stored::decode<AtenOperator>(bytes);
    ASSERT_TRUE(back.has_value()) << back.error().display();
    EXPECT_EQ(*back, op) << to_debug(op);
  }
}

TEST(AtenStoredTest, ReadErrors) {
  struct Case {
    Bytes bytes;
    std::string error;
  };
  const Case cases[] = {
      {{0xC0, 0, 0, 0}, "invalid value: integer `192`, expected variant index 0 <= i < 192"},
      // AddTensor whose alpha has Scalar index 3.
      {cat({u32(6), u32(3)}), "invalid value: integer `3`, expected variant index 0 <= i < 3"},
      // Cumsum whose dtype is 16.
      {cat({u32(38), i64(0), {1}, u32(16)}),
       "invalid value: integer `16`, expected variant index 0 <= i < 16"},
      // ToCopy whose device is 4.
      {cat({u32(116), u32(6), u32(4)}),
       "invalid value: integer `4`, expected variant index 0 <= i < 4"},
      // FillScalar whose Bool byte is 2.
      {cat({u32(49), u32(2), {2}}), "invalid u8 while decoding bool, expected 0 or 1, found 2"},
      // NativeDropout whose optional tag is 2.
      {cat({u32(1), f64(0.5), {2}}), "tag for enum is not valid, found 2"},
      {Bytes{0x55, 0}, "io error: unexpected end of file"},
      {cat({u32(9), i64(-1)}), "io error: unexpected end of file"},
  };
  for (const Case& c : cases) EXPECT_ERROR(stored::decode<AtenOperator>(c.bytes), c.error);

  // Gelu whose text is not UTF-8.
  auto bad_text = stored::decode<AtenOperator>(cat({u32(86), u64(2), {0xC3, 0x28}}));
  ASSERT_FALSE(bad_text.has_value());
  EXPECT_TRUE(bad_text.error().display().starts_with("string is not valid utf8"))
      << bad_text.error().display();
}

}  // namespace
}  // namespace npu::ir::aten
