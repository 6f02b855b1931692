// Stored forms of the operator kinds 49 to 144 that carry programs and
// tensor-unit commands: where their optional and nested fields sit.
#include "ir/operator/kinds_49_144_nested.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ir/operator/kinds_49_144_testing.h"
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

}  // namespace
}  // namespace npu::ir::op
