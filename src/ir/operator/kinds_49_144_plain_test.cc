// Stored forms of the operator kinds 49 to 144 that hold tensors, numbers,
// texts and shape records.
#include "ir/operator/kinds_49_144_plain.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "ir/operator/kinds_49_144_testing.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::op {
namespace {

using ir::testing::Bytes;
using ir::testing::decode_error;
using ir::testing::decoded;
using ir::testing::T;

struct SizeRow {
  std::string_view kind;
  std::uint64_t size;
  std::size_t encoded;
  std::uint64_t expected;
};
template <typename K>
SizeRow size_row(std::uint64_t expected) {
  K kind{};
  return {K::npu_record_name, stored::stored_size(kind), stored::encode(kind).size(), expected};
}

// Every kind whose fields have fixed widths stores this many bytes after its
// variant index.
TEST(OperatorKinds49To144, FixedByteCounts) {
  const SizeRow rows[] = {
      size_row<LowLevelExpand>(16),
      size_row<LowLevelReshape>(16),
      size_row<Retype>(16),
      size_row<LowLevelRetype>(16),
      size_row<Softplus>(16),
      size_row<Reheight>(16),
      size_row<Move>(16),
      size_row<Bridge>(16),
      size_row<Noop>(16),
      size_row<Gelu>(16),
      size_row<Not>(16),
      size_row<Cast>(16),
      size_row<Sin>(16),
      size_row<Cos>(16),
      size_row<Tanh>(16),
      size_row<Exp>(16),
      size_row<Log>(16),
      size_row<Erf>(16),
      size_row<Sqrt>(16),
      size_row<Unpack>(16),
      size_row<LowLevelLower>(16),
      size_row<Silu>(16),
      size_row<TensorDmaIdentityUsingSramAndScratchPad>(16),
      size_row<Abs>(16),
      size_row<AlignedRepartition>(16),
      size_row<View>(16),
      size_row<Div>(24),
      size_row<Sub>(24),
      size_row<Equal>(24),
      size_row<Less>(24),
      size_row<And>(24),
      size_row<GreaterOrEqual>(24),
      size_row<Pow>(24),
      size_row<L1Normalization>(24),
      size_row<L2Normalization>(24),
      size_row<ParallelogramCopy>(24),
      size_row<LeakyRelu>(24),
      size_row<LayerNormalization>(44),
      size_row<Gather>(32),
      size_row<InstanceNormalization>(36),
      size_row<ScatterElements>(44),
      size_row<Where>(32),
      size_row<BcqLinear>(40),
      size_row<TestDynamicCode>(36),
      size_row<SpaceToDepth>(20),
      size_row<Elu>(20),
      size_row<TensorDmaGather>(32),
      size_row<BatchNormalization>(52),
      size_row<Bf16Activation>(20),
      size_row<LowLevelBf16Activation>(20),
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.size, row.expected) << row.kind;
    EXPECT_EQ(row.encoded, row.expected) << row.kind;
  }
}

TEST(OperatorKinds49To144, GoldenBytes) {
  EXPECT_EQ(stored::encode(LowLevelExpand{T(3), T(7)}),
            std::vector<std::uint8_t>(Bytes().u64(3).u64(7)));
  EXPECT_EQ(to_debug(LowLevelExpand{T(3), T(7)}),
            "LowLevelExpand { input: TensorIndex(3), output: TensorIndex(7) }");

  // Axis numbers of the reductions and of the byte-axis kinds are one byte.
  EXPECT_EQ(stored::encode(ReduceSum{T(1), T(2), {1, 3}}),
            std::vector<std::uint8_t>(Bytes().u64(1).u64(2).u64(2).u8(1).u8(3)));
  EXPECT_EQ(stored::encode(LowLevelConcatenation{{T(1), T(2)}, T(3), 1}).size(), 33u);
  EXPECT_EQ(
      stored::encode(Coalesce{{T(1), T(2)}, T(3), {0, 4}, 2}),
      std::vector<std::uint8_t>(Bytes().u64(2).u64(1).u64(2).u64(3).u64(2).u64(0).u64(4).u8(2)));
  EXPECT_EQ(decoded<Coalesce>(Bytes().u64(0).u64(3).u64(0).u8(255)).axis, 255);

  // A 4-byte target address between two 8-byte fields, with no gap.
  EXPECT_EQ(stored::encode(TestDynamicCode{T(1), T(2), 3, 4, T(5)}),
            std::vector<std::uint8_t>(Bytes().u64(1).u64(2).u64(3).u32(4).u64(5)));

  // Without a bias, the bias equation still follows the absent tag.
  EXPECT_EQ(stored::encode(Einsum{{}, T(1), {}, "", std::nullopt, ""}),
            std::vector<std::uint8_t>(Bytes().u64(0).u64(1).u64(0).u64(0).u8(0).u64(0)));

  // An empty instruction buffer is its count alone; the registers follow.
  EXPECT_EQ(stored::encode(IsaInstruction{{}, T(2), Buffer(), {}, 7}),
            std::vector<std::uint8_t>(Bytes().u64(0).u64(2).u64(0).u64(0).u8(7)));

  // One padding entry is 16 bytes, named (`Conv`) or not (`BcqConv`).
  Conv conv;
  BcqConv bcq;
  const auto conv_empty = stored::stored_size(conv);
  const auto bcq_empty = stored::stored_size(bcq);
  conv.general_padding = {GeneralPadding{1, 2}};
  bcq.paddings = {{1, 2}};
  EXPECT_EQ(stored::stored_size(conv) - conv_empty, 16u);
  EXPECT_EQ(stored::stored_size(bcq) - bcq_empty, 16u);

  // Only the used bytes of the instruction buffer are stored.
  Buffer partly_used = Buffer::from_bytes(std::vector<std::uint8_t>{9, 8, 7, 6});
  partly_used.set_size(2);
  EXPECT_EQ(stored::encode(IsaInstruction{{}, T(2), partly_used, {}, 7}),
            std::vector<std::uint8_t>(Bytes().u64(0).u64(2).u64(2).u8(9).u8(8).u64(0).u8(7)));

  LowLevelEinsum einsum;
  einsum.input = T(1);
  einsum.filter = T(2);
  einsum.output = T(3);
  einsum.input_broadcast = {EinsumBroadcast::Broadcast, EinsumBroadcast::Directcast};
  EXPECT_EQ(
      stored::encode(einsum),
      std::vector<std::uint8_t>(
          Bytes().u64(1).u64(2).u64(3).u64(0).u64(0).u64(0).u64(2).u32(0).u32(1).u64(0).u64(0)));
}

// The widths of a resize alternate with no alignment gap; every enum and
// bool is checked while reading.
TEST(OperatorKinds49To144, ResizeLayoutAndErrors) {
  Resize resize{T(1),
                {0.5f},
                {},
                T(2),
                CoordinateTransformationMode::TfCropAndResize,
                -0.75f,
                true,
                0.0f,
                ResizeMode::Linear,
                NearestMode::Ceil};
  auto expected = [](std::uint32_t mode, std::uint8_t exclude) {
    return Bytes()
        .u64(1)
        .u64(1)
        .f32(0.5f)
        .u64(0)
        .u64(2)
        .u32(mode)
        .f32(-0.75f)
        .u8(exclude)
        .f32(0.0f)
        .u32(1)
        .u32(3);
  };
  EXPECT_EQ(stored::encode(resize), std::vector<std::uint8_t>(expected(4, 1)));
  EXPECT_EQ(decoded<Resize>(expected(4, 1)), resize);
  EXPECT_EQ(decode_error<Resize>(expected(4, 2)),
            "invalid u8 while decoding bool, expected 0 or 1, found 2");
  EXPECT_EQ(decode_error<Resize>(expected(5, 1)),
            "invalid value: integer `5`, expected variant index 0 <= i < 5");
  std::vector<std::uint8_t> full = expected(4, 1);
  // Ends right after extrapolation_value.
  std::vector<std::uint8_t> cut(full.begin(), full.end() - 8);
  EXPECT_EQ(decode_error<Resize>(cut), "io error: unexpected end of file");
}

TEST(OperatorKinds49To144, ReadErrors) {
  auto three = Bytes().u64(1).u64(2);
  EXPECT_EQ(decode_error<ScatterElements>(Bytes(three).u64(3).u64(4).u64(0).u32(3)),
            "invalid value: integer `3`, expected variant index 0 <= i < 3");
  EXPECT_EQ(decoded<SpaceToDepth>(Bytes(three).u32(1)).mode, DepthToSpaceMode::DepthColumnRow);
  EXPECT_EQ(decode_error<SpaceToDepth>(Bytes(three).u32(2)),
            "invalid value: integer `2`, expected variant index 0 <= i < 2");
  EXPECT_EQ(decoded<Bf16Activation>(Bytes(three).u32(0)).activation_function,
            ActivationFunction::Gelu);
  EXPECT_EQ(decode_error<LowLevelBf16Activation>(Bytes(three).u32(1)),
            "invalid value: integer `1`, expected variant index 0 <= i < 1");
  EXPECT_EQ(decode_error<LowLevelEinsum>(Bytes(three).u64(3).u64(0).u64(0).u64(0).u64(1).u32(2)),
            "invalid value: integer `2`, expected variant index 0 <= i < 2");
  EXPECT_EQ(decode_error<Einsum>(Bytes().u64(0).u64(1).u64(0).u64(0).u8(2)),
            "tag for enum is not valid, found 2");
  EXPECT_EQ(decode_error<ArgMax>(Bytes(three).u64(0).u8(2)),
            "invalid u8 while decoding bool, expected 0 or 1, found 2");
  // Input that ends inside the f32 epsilon.
  EXPECT_EQ(decode_error<BatchNormalization>(
                Bytes().u64(1).u64(2).u64(3).u64(4).u64(5).u64(6).u8(0).u8(0)),
            "io error: unexpected end of file");
  EXPECT_EQ(decode_error<Mlir>(Bytes().u64(0).u64(0).u64(2).u8(0xC3).u8(0x28)),
            "string is not valid utf8: invalid utf-8 sequence of 1 bytes from index 0");
}

}  // namespace
}  // namespace npu::ir::op
