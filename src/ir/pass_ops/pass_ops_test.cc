#include "ir/pass_ops/pass_ops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ir/pass_ops/stored_testing.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::pass_ops {
namespace {

using testing::bad_index;
using testing::decode_error;
using testing::expect_round_trip;
using testing::LeBytes;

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

TEST(PassOpsStored, GoldenBytes) {
  struct Case {
    std::string what;
    std::vector<std::uint8_t> stored;
    std::vector<std::uint8_t> expected;
  };
  auto ids = [](auto v) { return stored::encode(PassValidBranchIds{v}); };
  auto rhs = [](auto v) { return stored::encode(SerializedRhsValue{v}); };
  auto log = [](auto v) { return stored::encode(OptionBranchLogger{v}); };
  std::vector<Case> cases = {
      {"empty pass", stored::encode(empty_pass()),
       LeBytes().u64(0).u32(0).u32(0).u32(0).u8(0).u8(0).u64(1).u64(0)},
      {"ValidBitmap 0xff", ids(PassValidBranchIds::ValidBitmap{0xff}), LeBytes().u32(2).u8(0xff)},
      {"ValidGroup 2", ids(PassValidBranchIds::ValidGroup{GroupId(2)}), LeBytes().u32(1).u64(2)},
      {"ValidBranch without ids", ids(PassValidBranchIds::ValidBranch{}), LeBytes().u32(0).u64(0)},
      {"bare branch",
       stored::encode(Branch{{},
                             std::nullopt,
                             std::nullopt,
                             PassValidBranchIds{PassValidBranchIds::ValidGroup{GroupId(0)}}}),
       LeBytes().u64(0).u8(0).u8(0).u32(1).u64(0)},
      {"Unspecified", rhs(SerializedRhsValue::Unspecified{}), LeBytes().u32(1)},
      {"Cached without selector", rhs(SerializedRhsValue::Cached{}), LeBytes().u32(2).u8(0)},
      {"Const", rhs(SerializedRhsValue::Const{PoValue{PoValue::PoI32{9}}}),
       LeBytes().u32(0).u32(0).u32(9)},
      {"write_log None", log(OptionBranchLogger::None{}), LeBytes().u32(0)},
      {"write_log NotReady", log(OptionBranchLogger::Some{}), LeBytes().u32(1).u32(0)},
      {"write_log Ready", log(OptionBranchLogger::Some{BranchLogger{BranchLogger::Ready{16, 32}}}),
       LeBytes().u32(1).u32(1).u64(16).u64(32)},
      {"custom input Interleaved",
       stored::encode(std::optional<RhsId>{RhsId{RhsId::Interleaved{1, 2, 3}}}),
       LeBytes().u8(1).u32(4).u64(1).u64(2).u64(3)},
      {"Input Auto", stored::encode(RhsId{RhsId::Input{InputId(5), {}}}),
       LeBytes().u32(0).u64(5).u32(0)},
      {"Input Custom",
       stored::encode(RhsId{RhsId::Input{InputId(5), RhsAllocType{RhsAllocType::Custom{7}}}}),
       LeBytes().u32(0).u64(5).u32(1).u64(7)},
      {"branch decls by fetch info",
       stored::encode(BranchFetchInfo{BranchFetchInfo::WithBranchDecls{
           {{BranchDecl{BranchId(3), InputCmp{InputCmp::True{}}}}}}}),
       LeBytes().u32(2).u64(1).u64(3).u32(5)},
      {"program without passes, one empty constant vector",
       stored::encode(PassOps{{}, {}, {}, {}, {}, false, true, {{}}}),
       LeBytes().zeros(40).u8(0).u8(1).u64(1).u64(0)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.stored, c.expected) << c.what;
}

TEST(PassOpsStored, ReadErrors) {
  struct Case {
    std::string got;
    std::string expected;
  };
  std::vector<Case> cases = {
      {decode_error<PassInputType>(LeBytes().u32(2)), bad_index(2, 2)},
      {decode_error<BranchLogger>(LeBytes().u32(2)), bad_index(2, 2)},
      {decode_error<OptionBranchLogger>(LeBytes().u32(2)), bad_index(2, 2)},
      {decode_error<BranchFetchInfo>(LeBytes().u32(3)), bad_index(3, 3)},
      {decode_error<PassValidBranchIds>(LeBytes().u32(3)), bad_index(3, 3)},
      {decode_error<BranchByPosition>(LeBytes().u32(4)), bad_index(4, 4)},
      {decode_error<SerializedRhsValue>(LeBytes().u32(4)), bad_index(4, 4)},
      {decode_error<RhsId>(LeBytes().u32(5)), bad_index(5, 5)},
      {decode_error<Branch>(LeBytes().u64(0).u8(2)), "tag for enum is not valid, found 2"},
      {decode_error<Branch>(LeBytes().u64(0).u8(0).u8(2)), "tag for enum is not valid, found 2"},
      {decode_error<PassOps>(LeBytes().zeros(40).u8(2)),
       "invalid u8 while decoding bool, expected 0 or 1, found 2"},
      {decode_error<PassOps>(LeBytes().u64(1 << 30)), "io error: unexpected end of file"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

}  // namespace
}  // namespace npu::ir::pass_ops
