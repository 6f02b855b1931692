#include "ir/tu_ops/tessaryn/pass.h"

#include <gtest/gtest.h>

#include "ir/tu_ops/stored_testing.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::tu_ops::tessaryn {
namespace {

using namespace npu::ir::tu_ops::stored_testing;

VePass full_pass() {
  VePass p;
  p.input_shape = {VaccLhs{true, small_shape()}};
  p.input_element_type = bf16();
  p.branch_log = small_shape();
  p.cache_shape = BufferShape{};
  p.cache_element_type = ElementType::unit_range_int8();
  p.cache_size_in_8way = 3;
  p.original_shape = std::vector<AxisTagSize>{AxisTagSize(tag_label("N"), 1)};
  p.output_shape = small_shape();
  p.output_element_type = bf16();
  VePassNode node;
  node.alu_id = 4;
  node.branches = {
      {VeRhs{VeRhs::Const{{pass_ops::PoValue::PoF32{1.5f}}}},
       pass_ops::PoValue{pass_ops::PoValue::PoI32{-3}},
       {ValidBranch{{0, 2}}}},
      {VeRhs{VeRhsCached{7}}, std::nullopt, {ValidGroup{1}}},
      {VeRhs{VeRhs::Load{{RhsId::Vacc{1, 2}},
                         small_shape(),
                         {Tile{{InnerMostTail{}}, tag_label("C"), 4}},
                         {Slice{tag_label("H"), 1, 2}, Slice{}},
                         2}},
       std::nullopt,
       {ValidBitmap{0xA5}}},
      {std::nullopt, std::nullopt, {ValidAlways{}}},
  };
  node.pass_op = {pass_ops::VePassOp::WriteVrf{}};
  p.nodes = {node, VePassNode{}};
  p.gen_branch = {GenBranch::WithBranchDecls{
      {{pass_ops::BranchDecl{pass_ops::BranchId(2), {pass_ops::InputCmp::True{}}}}}}};
  p.aug_branch = {AugBranchWithCount{4}};
  p.write_log = true;
  p.is_buffering_split_concat_without_local_reduce = true;
  p.segments = 2;
  p.num_branch_ids = 5;
  return p;
}

TEST(VePass, RoundTrips) {
  expect_round_trips(full_pass(), VePass{});
  for (const auto& lhs : {VeLhsInput{SramLhs{small_shape()}}, VeLhsInput{VaccLhs{false, {}}}})
    expect_round_trip(lhs);
  for (const auto& g : {GenBranch{GenBranchWithNone{}}, GenBranch{GenBranchWithLog{}}})
    expect_round_trip(g);
  for (const auto& a : {AugBranch{AugBranchWithNone{}}, AugBranch{AugBranchWithValid{}}})
    expect_round_trip(a);
}

TEST(VePass, StoredBytes) {
  // The seventeen fields in order, each optional a tag byte and its value.
  VePass p = full_pass();
  EXPECT_EQ(enc(p), cat({u32le(1),
                         {1},
                         enc(small_shape()),
                         enc(p.input_element_type),
                         {1},
                         enc(*p.branch_log),
                         {1},
                         enc(*p.cache_shape),
                         {1},
                         enc(*p.cache_element_type),
                         {1},
                         u64le(3),
                         {1},
                         u64le(1),
                         enc(p.original_shape->front()),
                         {1},
                         enc(*p.output_shape),
                         {1},
                         enc(*p.output_element_type),
                         u64le(2),
                         enc(p.nodes[0]),
                         enc(p.nodes[1]),
                         enc(p.gen_branch),
                         enc(p.aug_branch),
                         {1, 0, 1},
                         u64le(2),
                         u64le(5)}));

  // A pass without nodes stores the count 0 and reads back with no nodes.
  VePass empty;
  Bytes empty_bytes = enc(empty);
  EXPECT_EQ(empty_bytes, cat({u32le(0),
                              enc(BufferShape{}),
                              enc(empty.input_element_type),
                              {0, 0, 0, 0, 0, 0, 0},
                              u64le(0),
                              u32le(0),
                              u32le(0),
                              {0, 0, 0},
                              u64le(0),
                              u64le(0)}));
  EXPECT_TRUE(stored::decode<VePass>(empty_bytes)->nodes.empty());

  // The constant integer 7: the variant, the constant's variant, the value.
  EXPECT_EQ(enc(VeRhs{VeRhs::Const{{pass_ops::PoValue::PoI32{7}}}}),
            (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0}));
  // A branch without operands that is always valid.
  EXPECT_EQ(enc(VePassBranch{std::nullopt, std::nullopt, {ValidAlways{}}}),
            (Bytes{0, 0, 3, 0, 0, 0}));
  // Unit variants are their index alone.
  EXPECT_EQ(enc(GenBranch{GenBranchWithLog{}}), u32le(1));
  EXPECT_EQ(enc(AugBranch{AugBranchWithValid{}}), u32le(2));
  EXPECT_EQ(enc(AugBranch{AugBranchWithCount{4}}), cat({u32le(1), u64le(4)}));
  EXPECT_EQ(enc(ValidBranchIds{ValidBranch{{7}}}), cat({u32le(0), u64le(1), u64le(7)}));
  // The declarations of the branches are their list alone.
  BranchDecls decls{{pass_ops::BranchDecl{pass_ops::BranchId(1), {pass_ops::InputCmp::True{}}},
                     pass_ops::BranchDecl{pass_ops::BranchId(4), {pass_ops::InputCmp::True{}}}}};
  EXPECT_EQ(enc(GenBranch{GenBranchWithBranchDecls{decls}}),
            cat({u32le(2), u64le(2), u64le(1), u32le(5), u64le(4), u32le(5)}));

  // The five fields of a load, in order.
  VeRhsLoad load{{RhsId::Vacc{3, 4}}, std::nullopt, {Tile{}}, {}, 9};
  EXPECT_EQ(enc(VeRhs{load}), cat({u32le(2),
                                   u32le(1),
                                   u64le(3),
                                   u64le(4),
                                   {0},
                                   u64le(1),
                                   enc(load.tiles[0]),
                                   u64le(0),
                                   {1},
                                   u64le(9)}));

  // Every bitmap byte is a valid bitmap.
  for (int b = 0; b < 256; ++b) {
    Bytes bytes = cat({u32le(2), {static_cast<std::uint8_t>(b)}});
    auto ids = stored::decode<ValidBranchIds>(bytes);
    ASSERT_TRUE(ids.has_value());
    EXPECT_EQ(std::get<ValidBitmap>(ids->value).bitmap, b);
  }
}

TEST(VePass, ReadErrors) {
  auto variant_error = [](int index, int count) {
    return "invalid value: integer `" + std::to_string(index) +
           "`, expected variant index 0 <= i < " + std::to_string(count);
  };
  EXPECT_EQ(read_error<VeLhsInput>(u32le(2)), variant_error(2, 2));
  EXPECT_EQ(read_error<GenBranch>(u32le(3)), variant_error(3, 3));
  EXPECT_EQ(read_error<AugBranch>(u32le(3)), variant_error(3, 3));
  EXPECT_EQ(read_error<VeRhs>(u32le(3)), variant_error(3, 3));
  EXPECT_EQ(read_error<ValidBranchIds>(u32le(4)), variant_error(4, 4));

  EXPECT_EQ(read_error<VeLhsInput>(cat({u32le(1), {2}})),
            "invalid u8 while decoding bool, expected 0 or 1, found 2");
  EXPECT_EQ(read_error<VePassBranch>(Bytes{2}), "tag for enum is not valid, found 2");

  // The flags after the nodes.
  VePass p;
  Bytes bytes = enc(p);
  bytes[bytes.size() - 17] = 2;
  EXPECT_EQ(read_error<VePass>(bytes), "invalid u8 while decoding bool, expected 0 or 1, found 2");

  // A node count beyond what the input holds ends with the end of the input
  // after the nodes that are there.
  Bytes head =
      cat({u32le(0), enc(BufferShape{}), enc(p.input_element_type), {0, 0, 0, 0, 0, 0, 0}});
  EXPECT_EQ(read_error<VePass>(cat({head, u64le(std::uint64_t{1} << 40), enc(VePassNode{})})),
            "io error: unexpected end of file");
  Bytes truncated = enc(full_pass());
  truncated.pop_back();
  EXPECT_EQ(read_error<VePass>(truncated), "io error: unexpected end of file");
}

TEST(VePass, DebugText) {
  EXPECT_EQ(to_debug(VaccId{3}), "VaccId(3)");
  EXPECT_EQ(to_debug(GenBranch{}), "WithNone");
  EXPECT_EQ(to_debug(AugBranch{AugBranchWithCount{4}}), "WithCount { group_size: 4 }");
  EXPECT_EQ(to_debug(VeRhs{VeRhsCached{std::nullopt}}), "Cached { write_cache_filter: None }");
  EXPECT_EQ(to_debug(ValidBranchIds{ValidBitmap{5}}), "ValidBitmap { bitmap: 5 }");
  EXPECT_EQ(to_debug(VeLhsInput{VaccLhs{true, {}}}).substr(0, 28), "VaccLhs { multi_row: true, s");
}

}  // namespace
}  // namespace npu::ir::tu_ops::tessaryn
