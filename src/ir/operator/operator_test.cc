#include "ir/operator/operator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ir/operator/testing_bytes.h"
#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

namespace npu::ir {
namespace {

using Bytes = StoredBytes;

TensorIndex t(std::uint64_t i) {
  return TensorIndex(i);
}

Operator conv1() {
  return Operator{"conv1", op::Sigmoid{t(0), t(1)}};
}

TEST(Operator, StoredAsNameThenKindIndexThenFields) {
  auto expected = Bytes().text("conv1").u32(16).u64(0).u64(1).data;
  ASSERT_EQ(expected.size(), 33u);
  EXPECT_EQ(stored::encode(conv1()), expected);
  EXPECT_EQ(stored::stored_size(conv1()), 33u);
  EXPECT_EQ(stored::decode<Operator>(expected).value(), conv1());

  // Surplus bytes after the operator are left unread.
  auto longer = Bytes().append(expected).raw({0xAB, 0xCD}).data;
  EXPECT_EQ(stored::decode<Operator>(longer).value(), conv1());

  // An operator made from an option alone has an empty name: eight zero bytes.
  auto bare = stored::encode(Operator::from_option(op::Sigmoid{t(0), t(1)}));
  EXPECT_EQ(std::vector<std::uint8_t>(bare.begin(), bare.begin() + 8),
            std::vector<std::uint8_t>(8, 0));
  EXPECT_EQ(bare.size(), 28u);
}

TEST(Operator, ReadingErrors) {
  const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
      {Bytes().text("a").u32(145).data,
       "invalid value: integer `145`, expected variant index 0 <= i < 145"},
      {Bytes().text("a").raw({0xFF, 0xFF, 0xFF, 0xFF}).data,
       "invalid value: integer `4294967295`, expected variant index 0 <= i < 145"},
      {Bytes().text("a").raw({16, 0, 0}).data, "io error: unexpected end of file"},
      {Bytes().u64(10).raw({'c', 'o', 'n', 'v'}).data, "io error: "},
      {Bytes().u64(2).raw({0xC3, 0x28}).u32(16).u64(0).u64(1).data,
       "string is not valid utf8: invalid utf-8 sequence of 1 bytes from index 0"},
      // A list of inputs claiming 2^40 elements with 20 bytes left.
      {Bytes().text("").u32(11).u64(std::uint64_t{1} << 40).u64(1).u64(2).raw({0, 0, 0, 0}).data,
       "io error: unexpected end of file"},
      {{}, "io error: unexpected end of file"},
  };
  for (const auto& [bytes, message] : cases) {
    EXPECT_ERROR(stored::decode<Operator>(bytes), message);
  }
}

TEST(Operator, DebugTextShowsNameThenOption) {
  EXPECT_EQ(to_debug(conv1()),
            "Operator { name: \"conv1\", option: Sigmoid { input: TensorIndex(0), output: "
            "TensorIndex(1) } }");
  EXPECT_EQ(to_debug(Operator::from_option(op::Reshape{t(3), t(7)})),
            "Operator { name: \"\", option: Reshape { input: TensorIndex(3), output: "
            "TensorIndex(7) } }");
}

TEST(Operator, StandsForItsOption) {
  Operator op = conv1();
  EXPECT_EQ(op->kind(), OperatorKind::Sigmoid);
  (*op).get_if<op::Sigmoid>()->output = t(5);
  EXPECT_EQ(op.option, OperatorOption(op::Sigmoid{t(0), t(5)}));
}

// Reals compare by value, NaN equal to NaN, and the hash agrees.
TEST(OperatorOption, RealsCompareByValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto requantize = [](double min, double max) -> OperatorOption {
    return op::Requantize{t(0), t(1), Clipping{min, max}};
  };
  EXPECT_EQ(requantize(nan, 1), requantize(nan, 1));
  EXPECT_EQ(requantize(-nan, 1), requantize(nan, 1));
  EXPECT_EQ(requantize(0.0, 1), requantize(-0.0, 1));
  EXPECT_EQ(hash_value(requantize(0.0, 1)), hash_value(requantize(-0.0, 1)));
  EXPECT_EQ(hash_value(requantize(-nan, 1)), hash_value(requantize(nan, 1)));
  EXPECT_NE(requantize(nan, 1), requantize(0, 1));
  EXPECT_NE(requantize(1, 2), requantize(1, 3));

  OperatorOption bias = op::AnnotateBias{t(0), t(1), 0.5, 0.25, {nan, -0.0}};
  OperatorOption same_bias = op::AnnotateBias{t(0), t(1), 0.5, 0.25, {nan, 0.0}};
  EXPECT_EQ(bias, same_bias);
  OperatorOption shorter_bias = op::AnnotateBias{t(0), t(1), 0.5, 0.25, {nan}};
  EXPECT_NE(bias, shorter_bias);
  Operator softmax{"x", op::Softmax{t(0), t(1), std::nanf(""), 1}};
  EXPECT_EQ(softmax, Operator(softmax));

  // The same fields under another kind are another option.
  EXPECT_NE(OperatorOption(op::Quantize{t(0), t(1)}), OperatorOption(op::Dequantize{t(0), t(1)}));
  EXPECT_NE(hash_value(OperatorOption(op::Quantize{t(0), t(1)})),
            hash_value(OperatorOption(op::Dequantize{t(0), t(1)})));
}

TEST(OperatorOption, IntoInnerAcceptsItsKindOnly) {
  op::Conv2d conv{t(0), t(1), t(2), t(3), Padding{1, 2, 3, 4}, {1, 1}, {1, 1}, {0, 6}, 1};
  EXPECT_EQ(OperatorOption(conv).into_conv2d_inner(), conv);
  EXPECT_PANIC(OperatorOption(op::Conv2dTranspose{}).into_conv2d_inner(),
               "cannot converted to OperatorOptionConv2dInner.");
  EXPECT_PANIC(OperatorOption(op::LowLevelSlice{}).into_slice_inner(),
               "cannot converted to OperatorOptionSliceInner.");
  EXPECT_PANIC(OperatorOption(op::Slice{}).into_low_level_slice_inner(),
               "cannot converted to OperatorOptionLowLevelSliceInner.");
  op::Pad pad{t(4), t(5), {{1, 2}}, PadValue::Min};
  EXPECT_EQ(OperatorOption(pad).into_pad_inner(), pad);
}

TEST(OperatorKinds, TableFacts) {
  EXPECT_EQ(kOperatorKindCount, 145u);
  EXPECT_EQ(kind_name(OperatorKind::AveragePool2d), "AveragePool2d");
  EXPECT_EQ(kind_name(OperatorKind::HaloExchange), "HaloExchange");
  EXPECT_EQ(static_cast<int>(OperatorKind::LowLevelSlice), 48);
  EXPECT_EQ(static_cast<int>(OperatorKind::TensorDmaIdentityUsingSramAndScratchPad), 120);
  EXPECT_EQ(kind_field_count(OperatorKind::LowLevelConv2d), 12u);
  EXPECT_EQ(kind_field_count(OperatorKind::TessarynCommand), 12u);
  EXPECT_EQ(to_debug(OperatorKind::Gemm), "Gemm");
  EXPECT_EQ(OperatorOption().kind_name(), "AveragePool2d");
  EXPECT_EQ(OperatorOption(op::Gemm{}).kind(), operator_kind_of<op::Gemm>);

  const std::pair<OperatorKind, LayoutRule> layouts[] = {
      {OperatorKind::Conv2d, LayoutRule::Implicit},
      {OperatorKind::SpaceToDepth, LayoutRule::Implicit},
      {OperatorKind::Add, LayoutRule::Transparent},
      {OperatorKind::AlignedRepartition, LayoutRule::Transparent},
      {OperatorKind::Transpose, LayoutRule::Attribute},
      {OperatorKind::Permute, LayoutRule::Attribute},
      {OperatorKind::Reshape, LayoutRule::Terminate},
      {OperatorKind::ConvTranspose, LayoutRule::Terminate},
      {OperatorKind::Mean, LayoutRule::ByRank},
      {OperatorKind::ReduceSum, LayoutRule::ByRank},
      {OperatorKind::Tflite, LayoutRule::OwnField},
      {OperatorKind::OnnxRuntime, LayoutRule::OwnField},
      {OperatorKind::LowLevelAdd, LayoutRule::None},
      {OperatorKind::Mlir, LayoutRule::None},
  };
  for (const auto& [kind, rule] : layouts)
    EXPECT_EQ(kind_layout_rule(kind), rule) << kind_name(kind);
}

}  // namespace
}  // namespace npu::ir
