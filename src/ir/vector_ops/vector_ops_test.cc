#include "ir/vector_ops/vector_ops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ir/pass_ops/stored_testing.h"
#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::vector_ops {
namespace {

using pass_ops::BinOp;
using pass_ops::LocalReduceOp;
using pass_ops::UnOp;
using testing::bad_index;
using testing::decode_error;
using testing::expect_round_trip;
using testing::LeBytes;

Operand tensor(std::uint64_t t) {
  return Operand{Operand::Tensor{t}};
}
Operand const_float(float v) {
  return Operand{Operand::ConstFloat{v}};
}
Operand const_int(std::int32_t v) {
  return Operand{Operand::ConstInt{v}};
}

Expression branch(Expression on_true, Expression on_false, std::vector<Instruction> insts = {}) {
  return Expression::Branch{Condition{CompareOp::LessOrEqual, tensor(0), const_int(0)},
                            {std::move(insts), std::move(on_true)},
                            {{}, std::move(on_false)}};
}

TEST(VectorOpsStored, GoldenBytes) {
  struct Case {
    std::string what;
    std::vector<std::uint8_t> stored;
    std::vector<std::uint8_t> expected;
  };
  Expression identity_one = Expression::Identity{const_int(1)};
  std::vector<Case> cases = {
      {"Operand ConstInt -1", stored::encode(const_int(-1)), LeBytes().u32(2).u32(0xFFFFFFFF)},
      {"Operand Tensor 3", stored::encode(tensor(3)), LeBytes().u32(0).u64(3)},
      {"Binary AddF, 28 bytes",
       stored::encode(Expression(Expression::Binary{BinOp::AddF, tensor(3), const_float(1)})),
       LeBytes().u32(2).u32(14).u32(0).u64(3).u32(1).u8(0).u8(0).u8(0x80).u8(0x3F)},
      {"Identity ConstInt -1", stored::encode(Expression(Expression::Identity{const_int(-1)})),
       LeBytes().u32(0).u32(2).u32(0xFFFFFFFF)},
      {"empty program", stored::encode(VectorOps{}), LeBytes().zeros(16)},
      {"branch arms without instructions", stored::encode(branch(identity_one, identity_one)),
       LeBytes()
           .u32(4)
           .u32(1)
           .add(stored::encode(tensor(0)))
           .add(stored::encode(const_int(0)))
           .u64(0)
           .add(stored::encode(identity_one))
           .u64(0)
           .add(stored::encode(identity_one))},
      {"Reduce by position",
       stored::encode(Expression(Expression::Reduce{
           LocalReduceOp::LocalReduceMaxF, ReduceAxes{ReduceAxes::Position{{1}}}, tensor(2)})),
       LeBytes().u32(3).u32(3).u32(1).u64(1).u64(1).u32(0).u64(2)},
      {"Conversion FpAsFxp",
       stored::encode(Expression(
           Expression::Conversion{ConversionKind{ConversionKind::FpAsFxp{}}, tensor(1)})),
       LeBytes().u32(5).u32(3).u32(0).u64(1)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.stored, c.expected) << c.what;
  EXPECT_EQ(cases[2].expected.size(), 28u);
}

TEST(VectorOpsStored, ReadErrors) {
  struct Case {
    std::string got;
    std::string expected;
  };
  std::vector<Case> cases = {
      {decode_error<Operand>(LeBytes().u32(3)), bad_index(3, 3)},
      {decode_error<Expression>(LeBytes().u32(6)), bad_index(6, 6)},
      {decode_error<Expression>(LeBytes().u32(3).u32(6)), bad_index(6, 6)},
      {decode_error<Expression>(LeBytes().u32(3).u32(0).u32(2)), bad_index(2, 2)},
      {decode_error<Expression>(LeBytes().u32(5).u32(4)), bad_index(4, 4)},
      {decode_error<Expression>(LeBytes().u32(4).u32(5)), bad_index(5, 5)},
      {decode_error<Expression>(LeBytes().u32(1).u32(10)), bad_index(10, 10)},
      {decode_error<Expression>(LeBytes().u32(2).u32(26)), bad_index(26, 26)},
      {decode_error<VectorOps>(LeBytes().u64(2).u32(0).u64(1)), "io error: unexpected end of file"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

// Branch arms nest without bound in memory; crafted input that nests them
// deeper than the reader's limit is refused, not followed to the end of the
// stack.
TEST(VectorOpsStored, DeepBranchNestingIsRefused) {
  LeBytes deep;
  for (int i = 0; i < 10000; ++i)
    deep.u32(4).u32(0).add(stored::encode(tensor(0))).add(stored::encode(tensor(0))).u64(0);
  EXPECT_EQ(decode_error<Expression>(deep), "recursion limit exceeded");
}

TEST(VectorOpsStored, RoundTrip) {
  Instruction exp{tensor(1), Expression::Unary{UnOp::Exp, tensor(0)}};
  Expression nested =
      branch(branch(Expression::Identity{tensor(1)}, Expression::Identity{const_float(-2.5f)}),
             Expression::Binary{BinOp::MaxI, tensor(0), const_int(7)}, {exp});
  expect_round_trip(nested);
  expect_round_trip(VectorOps{
      {tensor(0)},
      {exp,
       {tensor(2),
        Expression::Reduce{LocalReduceOp::LocalReduceAddF,
                           ReduceAxes{ReduceAxes::Tag{{tag_label(AxisTagLabel{"C"})}}}, tensor(1)}},
       {tensor(3), Expression::Conversion{ConversionKind{ConversionKind::FxpToFp{12}}, tensor(2)}},
       {tensor(4), nested}}});
}

TEST(VectorOpsRecord, DebugText) {
  EXPECT_EQ(to_debug(Expression(Expression::Identity{tensor(3)})), "Identity(Tensor(3))");
  EXPECT_EQ(to_debug(Expression(Expression::Unary{UnOp::Sigmoid, const_float(1.5f)})),
            "Unary { operator: Sigmoid, operand: ConstFloat { inner: 1.5 } }");
  EXPECT_EQ(to_debug(Expression(Expression::Binary{BinOp::SubF, tensor(1), const_int(-2)})),
            "Binary { operator: SubF, lhs: Tensor(1), rhs: ConstInt(-2) }");
  EXPECT_EQ(
      to_debug(Expression(Expression::Reduce{LocalReduceOp::LocalReduceMinI,
                                             ReduceAxes{ReduceAxes::Position{{0, 2}}}, tensor(1)})),
      "Reduce { operator: LocalReduceMinI, axes: Position([0, 2]), operand: Tensor(1) }");
  EXPECT_EQ(to_debug(Expression(
                Expression::Conversion{ConversionKind{ConversionKind::FxpToFp{8}}, tensor(0)})),
            "Conversion { conversion: FxpToFp { int_width: 8 }, operand: Tensor(0) }");
  Instruction def{tensor(5), Expression::Identity{tensor(0)}};
  EXPECT_EQ(
      to_debug(branch(Expression::Identity{tensor(5)}, Expression::Identity{const_int(0)}, {def})),
      "Branch { condition: Condition { operator: LessOrEqual, lhs: Tensor(0), "
      "rhs: ConstInt(0) }, true_branch: ([Instruction { def: Tensor(5), "
      "expr: Identity(Tensor(0)) }], Identity(Tensor(5))), "
      "false_branch: ([], Identity(ConstInt(0))) }");

  Expression a = branch(Expression::Identity{tensor(1)}, Expression::Identity{tensor(2)});
  Expression b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(hash_value(a), hash_value(b));
  std::get<Expression::Branch>(b.value).false_branch.second =
      Expression(Expression::Identity{tensor(3)});
  EXPECT_NE(a, b);
  EXPECT_NE(hash_value(a), hash_value(b));
}

}  // namespace
}  // namespace npu::ir::vector_ops
