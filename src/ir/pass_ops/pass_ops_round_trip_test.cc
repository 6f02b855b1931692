#include <gtest/gtest.h>

#include "ir/pass_ops/pass_ops.h"
#include "ir/pass_ops/stored_testing.h"
#include "utils/core/text.h"

namespace npu::ir::pass_ops {
namespace {

using testing::expect_round_trip;

Pass empty_pass() {
  return Pass{{},
              BranchFetchInfo{},
              BranchByPosition{},
              OptionBranchLogger{},
              std::nullopt,
              std::nullopt,
              1,
              0};
}

PassOps program() {
  AxisTag c = tag_label_stride(AxisTagLabel{"C"}, 1);
  BufferShape shape{{{c, 32}}, {}, {{tag_label(AxisTagLabel{"W"}), 8}}, 32};
  Branch cached{{BranchId(0), BranchId(1)},
                SerializedRhsValue{SerializedRhsValue::Cached{
                    PassValidBranchIds{PassValidBranchIds::ValidBitmap{3}}}},
                PoValue{PoValue::PoF32{0.5f}},
                PassValidBranchIds{PassValidBranchIds::ValidBranch{{BranchId(0)}}}};
  Branch load{{},
              SerializedRhsValue{SerializedRhsValue::Load{
                  RhsId{RhsId::VAcc{PassId(0), RowId(2)}}, Tile{4, 2, 8}, {Tile{1, 1, 1}}}},
              std::nullopt,
              PassValidBranchIds{PassValidBranchIds::ValidGroup{GroupId(1)}}};
  Pass first{
      {PassNode{AluId(3), PassOp::Binary{BinOp::AddF, {0}, false}, {cached, load}},
       PassNode{std::nullopt, PassOp::WriteVrf{}, {}}},
      BranchFetchInfo{BranchFetchInfo::WithBranchDecls{
          {{BranchDecl{BranchId(0), InputCmp{InputCmp::True{}}}}}}},
      BranchByPosition{BranchByPosition::WithValid{shape, {{c, 32}}}},
      OptionBranchLogger{OptionBranchLogger::Some{BranchLogger{BranchLogger::Ready{64, 128}}}},
      RhsId{RhsId::Input{InputId(1), RhsAllocType{RhsAllocType::Custom{256}}}},
      VAccInputInfo{2, 4, 8, true},
      2,
      1};
  Pass second = empty_pass();
  second.branch_fetch_info = BranchFetchInfo{BranchFetchInfo::WithLog{BranchLogger{}}};
  second.branch_by_position = BranchByPosition{BranchByPosition::WithCustomWrite{4096}};
  second.custom_input = RhsId{RhsId::Interleaved{0, 1, 16}};
  return PassOps{{BranchDecl{BranchId(0), InputCmp{InputCmp::LessOrEqual{PoValue{}}}}},
                 {PassInputType::Float32, PassInputType::Int32},
                 {RhsAllocType{}, RhsAllocType{RhsAllocType::Custom{512}}},
                 {shape, BufferShape{}},
                 {first, second},
                 true,
                 false,
                 {{PoValue{PoValue::PoI32{-1}}}, {}}};
}

TEST(PassOpsStored, RoundTrip) {
  expect_round_trip(program());
  expect_round_trip(PassOps{});
  expect_round_trip(empty_pass());
}

TEST(PassOpsRecord, DebugText) {
  EXPECT_EQ(to_debug(RhsId{RhsId::Input{InputId(1), {}}}),
            "Input { inner: InputId(1), base: Auto }");
  EXPECT_EQ(to_debug(SerializedRhsValue{SerializedRhsValue::Cached{}}), "Cached(None)");
  EXPECT_EQ(to_debug(OptionBranchLogger{OptionBranchLogger::Some{}}),
            "Some { branch_logger: NotReady }");
}

}  // namespace
}  // namespace npu::ir::pass_ops
