// Round trips of the operator kinds 49 to 144 that hold tensors, numbers,
// texts and shape records, over values that fill every field.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ir/operator/kinds_49_144_plain.h"
#include "ir/operator/kinds_49_144_testing.h"
#include "ir_common/testing.h"

namespace npu::ir::op {
namespace {

using ir::testing::expect_round_trip;
using ir::testing::T;
using npu::testing::L;

TEST(OperatorKinds49To144, RoundTrips) {
  using Pair = std::pair<std::uint64_t, std::uint64_t>;
  expect_round_trip(IsaInstruction{
      {T(1), T(2)}, T(3), Buffer::from_bytes(std::vector<std::uint8_t>{0xAA, 0xBB}), {4, 5}, 6});
  expect_round_trip(Permute{T(1), {2, 0, 1}, T(2)});
  expect_round_trip(LowLevelL2Normalization{T(1), T(2), T(3), T(4), T(5), LabeledShape()});
  expect_round_trip(Alias{{T(1)}, T(2), 3, {4, 5}});
  expect_round_trip(ImageToColumn{T(1), T(2), LabeledShape(), Padding{1, 2, 3, 4}, {1, 2}, {3, 4}});
  expect_round_trip(Sum{{}, T(1)});
  expect_round_trip(Mlir{{T(1)}, {T(2), T(3)}, "func.func @f()", "m", true});
  expect_round_trip(TopOne{T(1), T(2), LabeledShape(), 3, true});
  expect_round_trip(ParallelogramSlice{T(1), T(2), T(3), true});
  expect_round_trip(LowLevelSub{T(1), T(2), T(3), LabeledShape(), LabeledShape(), LabeledShape()});
  expect_round_trip(Einsum{{T(1), T(2)}, T(3), {"ab", "bc"}, "ac", T(4), "c"});
  expect_round_trip(ScatterElements{T(1), T(2), T(3), T(4), 1, ReductionType::Mul});
  expect_round_trip(
      Conv{T(1), T(2), T(3), T(4), {GeneralPadding{1, 2}}, {1}, {2}, Clipping{-6, 6}, 1});
  expect_round_trip(ConvTranspose{T(1), T(2), T(3), T(4), {}, {}, {}, Clipping{0, 1}, 2});
  expect_round_trip(PermuteChannel{T(1), T(2), {1, 2, 3}, {2, 0, 1}});
  expect_round_trip(LowLevelEinsum{T(1),
                                   T(2),
                                   T(3),
                                   {"a"},
                                   {"b"},
                                   {"a", "b"},
                                   {EinsumBroadcast::Directcast},
                                   {},
                                   {EinsumBroadcast::Broadcast}});
  expect_round_trip(LowLevelTrim{T(1), T(2), L("W"), 5, -1.0f});
  expect_round_trip(GetSumOfExps{T(1), T(2), T(3), 0.5f, {0, 2}});
  expect_round_trip(NormalizeExps{T(1), T(2), T(3), T(4), 1.0f, {1}});
  expect_round_trip(LowLevelMax{T(1), T(2), {3}});
  expect_round_trip(LowLevelUnlower{T(1), T(2), {0, 8}});
  expect_round_trip(LowLevelTranspose2{
      T(1), T(2), {{L("H"), Pair{0, 4}}}, {{L("W"), Pair{1, 5}}}, {L("C"), AxisTag()}});
  expect_round_trip(LowLevelLayerNormalization{
      T(1), T(2), T(3), T(4), OriginalShape({AxisTagSize(L("N"), 2), AxisTagSize(L("C"), 8)}), 1,
      1e-5f});
  expect_round_trip(
      BcqConv{T(1), T(2), T(3), T(4), T(5), {Pair{1, 1}}, {2}, {1}, Clipping{0, 6}, 1});
  expect_round_trip(LowLevelSoftmax2{T(1), T(2), OriginalShape({AxisTagSize(L("C"), 8)}), 0, 1.0f});
}

}  // namespace
}  // namespace npu::ir::op
