// Stored forms of the operator kinds 49 to 144 that carry programs, commands,
// nested graphs and nested operator kinds.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ir/operator/kinds_49_144_testing.h"
#include "ir/operator/operator.h"
#include "ir_common/testing.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::op {
namespace {

using ir::testing::Bytes;
using ir::testing::decode_error;
using ir::testing::decoded;
using ir::testing::expect_round_trip;
using ir::testing::T;
using npu::testing::L;

TEST(OperatorKindsNested, CommandSpecStoresTheWrappedKindInFull) {
  TessarynCommandSpec spec{std::nullopt, OperatorOption(Exp{T(3), T(7)})};
  // No operator name: the tag of the absent mode, the wrapped kind's index 101
  // and its fields.
  auto plain = Bytes().u8(0).u32(101).u64(3).u64(7);
  EXPECT_EQ(stored::encode(spec), std::vector<std::uint8_t>(plain));
  EXPECT_EQ(stored::encode(spec).size(), 21u);
  spec.trf_mode = TrfMode::FirstHalf;
  auto with_mode = Bytes().u8(1).u32(0).u32(101).u64(3).u64(7);
  EXPECT_EQ(stored::encode(spec), std::vector<std::uint8_t>(with_mode));
  EXPECT_EQ(stored::encode(spec).size(), 25u);
  EXPECT_EQ(decoded<TessarynCommandSpec>(with_mode), spec);
  EXPECT_EQ(to_debug(spec),
            "TessarynCommandSpec { trf_mode: Some(FirstHalf), inner: Exp { input: TensorIndex(3), "
            "output: TensorIndex(7) } }");

  EXPECT_EQ(decode_error<TessarynCommandSpec>(Bytes().u8(1).u32(3)),
            "invalid value: integer `3`, expected variant index 0 <= i < 3");
  EXPECT_EQ(decode_error<TessarynCommandSpec>(Bytes().u8(2)), "tag for enum is not valid, found 2");
  EXPECT_EQ(decode_error<TessarynCommandSpec>(Bytes().u8(0).u32(145)),
            "invalid value: integer `145`, expected variant index 0 <= i < 145");

  // A spec may wrap a spec.
  expect_round_trip(TessarynCommandSpec{
      TrfMode::Full,
      OperatorOption(TessarynCommandSpec{TrfMode::SecondHalf, OperatorOption(Exp{T(1), T(2)})})});
}

// Specs that wrap specs without end stop at the reader's depth limit instead
// of exhausting the stack.
TEST(OperatorKindsNested, NestingDepthIsBounded) {
  Bytes deep;
  for (int i = 0; i < 10000; ++i) deep.u8(0).u32(125);
  EXPECT_EQ(decode_error<TessarynCommandSpec>(deep), "recursion limit exceeded");
}

TEST(OperatorKindsNested, TessarynCommandFieldOrder) {
  TessarynCommand command;
  command.sram_inputs = {T(1)};
  command.vrfs = {T(2)};
  command.lookup_table = {T(3)};
  command.custom_snoop_bitmap = {T(4)};
  command.outputs.main_output = T(5);
  // Every optional tensor absent and no shared output: single zero bytes at
  // the places of fields 2, 5, 7, 8, 9 and 10.
  auto expected = Bytes()
                      .u64(1)
                      .u64(1)
                      .u8(0)
                      .u64(1)
                      .u64(2)
                      .u64(1)
                      .u64(3)
                      .u8(0)
                      .u64(1)
                      .u64(4)
                      .u8(0)
                      .u8(0)
                      .u8(0)
                      .u8(0)
                      .u8(1)
                      .u64(5)
                      .u64(0)
                      .u8(0)
                      .raw(stored::encode(command.inner));
  EXPECT_EQ(stored::encode(command), std::vector<std::uint8_t>(expected));

  command.trf = T(6);
  command.vacc = T(7);
  command.shared_output = SharedOutput{T(8), 16, true};
  command.outputs.vacc_outputs = {T(9), T(10)};
  expect_round_trip(command);
}

TEST(OperatorKindsNested, ContractionOptionalsSitInPlace) {
  LowLevelTuContraction contraction;
  contraction.input = T(1);
  contraction.filter = T(2);
  contraction.output = T(3);
  contraction.tail_padding = {4, 5};
  auto expected = Bytes()
                      .u64(1)
                      .u64(2)
                      .u8(0)
                      .u64(3)
                      .raw(stored::encode(contraction.inner))
                      .u64(4)
                      .u64(5)
                      .u64(0)
                      .u8(0);
  EXPECT_EQ(stored::encode(contraction), std::vector<std::uint8_t>(expected));

  contraction.bias_opt = T(9);
  contraction.slidings = {{L("H"), 1, 2, 3, 4}};
  contraction.vector_ops = vector_ops::VectorOps{};
  expect_round_trip(contraction);
}

TEST(OperatorKindsNested, BinaryOpWithEmptyStatementLists) {
  LowLevelBinaryOp op;
  op.lhs = T(1);
  op.rhs = T(2);
  op.output = T(3);
  auto head = Bytes().u64(1).u64(2).u64(3).u64(0).u64(0);
  EXPECT_EQ(stored::encode(op),
            std::vector<std::uint8_t>(Bytes(head).raw(stored::encode(op.bin_op)).u64(0)));
  EXPECT_EQ(decode_error<LowLevelBinaryOp>(Bytes(head).u32(26).u64(0)),
            "invalid value: integer `26`, expected variant index 0 <= i < 26");
}

TEST(OperatorKindsNested, RoundTrips) {
  expect_round_trip(LowLevelPassOps{{T(1)}, T(2), {{7, T(3)}, {8, T(4)}}, pass_ops::PassOps{}});
  expect_round_trip(LowLevelTuOps{{T(1), T(2)}, T(3), {tu_ops::tessaryn::TensorUnit{}}});
  expect_round_trip(SorvanCommand{{T(1)}, T(2), T(3), tu_ops::sorvan::Command{}});
  expect_round_trip(Primitive{{T(1)}, T(2), prim::PrimitiveOperator{}});
  expect_round_trip(Aten{{T(1)}, {T(2), T(3)}, aten::AtenOperator{}});
  expect_round_trip(TensorKernel{{T(1)}, T(2), tensor_kernel::TensorKernel{}});
  expect_round_trip(TacticKernel{{}, T(2), tensor_kernel::TacticKernel{}});
  expect_round_trip(LowLevelReduceOp{
      {T(1)}, T(2), vector_ops::VectorOps{}, OriginalShape({AxisTagSize(L("C"), 4)})});
  expect_round_trip(LowLevelVectorOps{{T(1)}, T(2), vector_ops::VectorOps{}});
  expect_round_trip(HaloExchange{T(1), T(2), LoweredSlide{}, 30});
}

}  // namespace
}  // namespace npu::ir::op
