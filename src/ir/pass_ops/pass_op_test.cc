#include "ir/pass_ops/pass_op.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ir/pass_ops/branch_decl.h"
#include "ir/pass_ops/stored_testing.h"
#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::pass_ops {
namespace {

using testing::bad_index;
using testing::decode_error;
using testing::expect_round_trip;
using testing::LeBytes;

PoValue i32(std::int32_t v) {
  return PoValue{PoValue::PoI32{v}};
}
PoValue f32(float v) {
  return PoValue{PoValue::PoF32{v}};
}

TEST(PassOpStored, GoldenBytes) {
  struct Case {
    std::string what;
    std::vector<std::uint8_t> stored;
    std::vector<std::uint8_t> expected;
  };
  std::vector<Case> cases = {
      {"VePassOp WriteVrf", stored::encode(VePassOp(VePassOp::WriteVrf{})), LeBytes().u32(7)},
      {"VePassOp Unary Sqrt", stored::encode(VePassOp(VePassOp::Unary{UnOp::Sqrt})),
       LeBytes().u32(2).u32(2)},
      {"VePassOp FxpAsFp", stored::encode(VePassOp(VePassOp::FxpAsFp{})), LeBytes().u32(12)},
      {"VePassOp FpAsFxp", stored::encode(VePassOp(VePassOp::FpAsFxp{})), LeBytes().u32(13)},
      {"VePassOp LocalReduce without ops or axes",
       stored::encode(VePassOp(VePassOp::LocalReduce{})),
       LeBytes().u32(10).u64(0).u64(0).u8(0).u32(0)},
      {"PassOp Split Buffering", stored::encode(PassOp(PassOp::Split{SplitConcatMode::Buffering})),
       LeBytes().u32(8).u32(1)},
      {"PassOp FpToFxp Float32", stored::encode(PassOp(PassOp::FpToFxp{8, ElementType::Float32{}})),
       LeBytes().u32(5).u32(8).u32(0)},
      {"PassOp Filter without axis", stored::encode(PassOp(PassOp::Filter{true, std::nullopt})),
       LeBytes().u32(6).u8(1).u8(0)},
      {"PassOp Binary positions are u64",
       stored::encode(PassOp(PassOp::Binary{BinOp::AbsMaxI, {1, 2}, true})),
       LeBytes().u32(1).u32(25).u64(2).u64(1).u64(2).u8(1)},
      {"PassOp WriteCache Custom",
       stored::encode(PassOp(PassOp::WriteCache{RhsAllocType{RhsAllocType::Custom{16}}})),
       LeBytes().u32(3).u32(1).u64(16)},
      {"InputCmp True", stored::encode(InputCmp{InputCmp::True{}}), LeBytes().u32(5)},
      {"PoValue PoI32 5", stored::encode(i32(5)), LeBytes().u32(0).u32(5)},
      {"BranchDecl", stored::encode(BranchDecl{BranchId(7), InputCmp{InputCmp::NotEqual{f32(1)}}}),
       LeBytes().u64(7).u32(0).u32(1).f32(1)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.stored, c.expected) << c.what;
}

TEST(PassOpStored, ReadErrors) {
  const std::string eof = "io error: unexpected end of file";
  struct Case {
    std::string got;
    std::string expected;
  };
  std::vector<Case> cases = {
      {decode_error<VePassOp>(LeBytes().u32(14)), bad_index(14, 14)},
      {decode_error<PassOp>(LeBytes().u32(12)), bad_index(12, 12)},
      {decode_error<PassOp>(LeBytes().u32(13)), bad_index(13, 12)},
      {decode_error<VePassOp>(LeBytes().u32(2).u32(10)), bad_index(10, 10)},
      {decode_error<BinOp>(LeBytes().u32(26)), bad_index(26, 26)},
      {decode_error<TernOp>(LeBytes().u32(1)), bad_index(1, 1)},
      {decode_error<LocalReduceOp>(LeBytes().u32(6)), bad_index(6, 6)},
      {decode_error<GlobalReduceOp>(LeBytes().u32(8)), bad_index(8, 8)},
      {decode_error<RhsAllocType>(LeBytes().u32(2)), bad_index(2, 2)},
      {decode_error<SplitConcatMode>(LeBytes().u32(2)), bad_index(2, 2)},
      {decode_error<StoreMode>(LeBytes().u32(2)), bad_index(2, 2)},
      {decode_error<InputCmp>(LeBytes().u32(6)), bad_index(6, 6)},
      {decode_error<PoValue>(LeBytes().u32(2)), bad_index(2, 2)},
      {decode_error<PassOp>(LeBytes().u32(1).u32(0).u64(0).u8(2)),
       "invalid u8 while decoding bool, expected 0 or 1, found 2"},
      {decode_error<VePassOp>(LeBytes().u32(6).u8(0).u8(2)), "tag for enum is not valid, found 2"},
      {decode_error<VePassOp>(LeBytes().u32(0).u32(0).u64(3).u64(1)), eof},
      {decode_error<BranchDecl>(LeBytes().u64(1)), eof},
      {decode_error<PassOp>({}), eof},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(PassOpStored, RoundTrip) {
  AxisTag n = tag_label(AxisTagLabel{"N"});
  for (const VePassOp& op : std::vector<VePassOp>{
           VePassOp::Ternary{TernOp::FmaF, {0, 1, 2}}, VePassOp::Binary{BinOp::DivF, {}, false},
           VePassOp::WriteCache{RhsAllocType{RhsAllocType::Auto{}}}, VePassOp::FxpToFp{7},
           VePassOp::FpToFxp{31}, VePassOp::Filter{false, n},
           VePassOp::Concat{SplitConcatMode::Bypass},
           VePassOp::LocalReduce{{LocalReduceOp::LocalReduceMinF, LocalReduceOp::LocalReduceAddF},
                                 {n, tag_label_stride(AxisTagLabel{"C"}, 4)},
                                 true,
                                 StoreMode::Snoop},
           VePassOp::GlobalReduce{GlobalReduceOp::GlobalReduceMinF, 4, true}, VePassOp::FpAsFxp{}})
    expect_round_trip(op);
  for (const PassOp& op : std::vector<PassOp>{
           PassOp::Unary{UnOp::NegF},
           PassOp::FpToFxp{16, ElementType::Int8{QuantizationInfo{{{-1, 1}}, {}}}},
           PassOp::LocalReduce{{LocalReduceOp::LocalReduceMaxI}, 3, 5, true, StoreMode::Blocking},
           PassOp::WriteVrf{}})
    expect_round_trip(op);
  expect_round_trip(
      std::vector<BranchDecl>{{BranchId(0), InputCmp{InputCmp::LessOrEqualUnsigned{i32(-3)}}},
                              {BranchId(1), InputCmp{InputCmp::GreaterOrEqual{f32(-0.5)}}},
                              {BranchId(2), InputCmp{InputCmp::True{}}}});
}

TEST(PassOpRecord, DebugTextEqualityAndHash) {
  EXPECT_EQ(to_debug(VePassOp(VePassOp::Unary{UnOp::Sqrt})), "Unary { op: Sqrt }");
  EXPECT_EQ(to_debug(PassOp(PassOp::WriteCache{RhsAllocType{RhsAllocType::Custom{2}}})),
            "WriteCache { cache_alloc_type: Custom { base: 2 } }");
  EXPECT_EQ(to_debug(BranchDecl{BranchId(1), InputCmp{InputCmp::NotEqual{i32(5)}}}),
            "BranchDecl { id: BranchId(1), cmp: NotEqual { boundary: PoI32 { v: 5 } } }");
  PassOp a = PassOp::GlobalReduce{GlobalReduceOp::GlobalReduceAddF, 2, false};
  PassOp b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(hash_value(a), hash_value(b));
  std::get<PassOp::GlobalReduce>(b.value).broadcast = true;
  EXPECT_NE(a, b);
  EXPECT_NE(hash_value(a), hash_value(b));
}

}  // namespace
}  // namespace npu::ir::pass_ops
