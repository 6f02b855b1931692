// Stored forms of the compute and write-back blocks.

#include "ir/tu_ops/tessaryn/compute.h"

#include <gtest/gtest.h>

#include "ir/tu_ops/tessaryn/testing.h"
#include "utils/core/text.h"

namespace npu::ir::tu_ops::tessaryn {
namespace {

using namespace testing;
using stored::decode;
using stored::encode;

std::string index_error(std::uint32_t index, std::uint32_t n) {
  return "invalid value: integer `" + std::to_string(index) +
         "`, expected variant index 0 <= i < " + std::to_string(n);
}

CommitUnit sample_commit() {
  CommitUnit c;
  c.input_shape = sample_shape();
  c.input_element_type = f32();
  c.conversion = CommitConversion::CommitF32ToBf16Relu;
  c.valid_count = 5;
  c.num_in_slice_axes = 1;
  c.axis_order = {2, 0, 1};
  c.output_tail_shape_alignment = 32;
  c.execution_context = {ExecutionContext::Main{true}};
  c.slice_bitmap.bitmap = {1, 2, 3, 4, 5, 6, 7, 0xFFFFFFFF};
  return c;
}

TEST(ComputeStored, ContractionModes) {
  EXPECT_EQ(encode(HeadContractionMode{HeadContractionMode::ContractionByAdd{{1, 2}}}),
            Bytes().u32(1).u64(2).u64(1).u64(2).v);
  EXPECT_EQ(encode(HeadContractionMode{HeadContractionMode::ContractionByMax{}}), Bytes().u32(2).v);
  EXPECT_EQ(encode(TailContractionMode{TailContractionMode::ContractionByMax{3}}),
            Bytes().u32(2).u64(3).v);

  DotProductEngine dpe{
      sample_shape(),        f32(), f32(), {}, {TailContractionMode::ContractionByAdd{1}}, 4,
      AccMajorMode::ColMajor};
  EXPECT_EQ(
      encode(dpe),
      Bytes().value(sample_shape()).value(f32()).value(f32()).u32(0).u32(1).u64(1).u64(4).u32(1).v);
}

TEST(ComputeStored, TransposeAndValidCount) {
  TransposeEngine none{{}, sample_shape(), sample_shape(), f32(), {}, {}};
  EXPECT_EQ(prefix(encode(none), 4 + encode(sample_shape()).size()),
            Bytes().u32(0).value(sample_shape()).v);
  TransposeEngine frag = none;
  frag.option = {TransposeOption::SwapFragmentedLastAxes{2, 1}};
  EXPECT_EQ(prefix(encode(frag), 20), Bytes().u32(2).u64(2).u64(1).v);

  EXPECT_EQ(encode(GatValidCount{GatValidCount::OriginalShape{}}), Bytes().u32(1).u64(0).v);
  EXPECT_EQ(encode(GatPromotionInfo{GatPromotionInfo::PartialBroadcast{{3}}}),
            Bytes().u32(1).u64(1).u64(3).v);
}

TEST(ComputeStored, GlobalAdderTreeFieldOrder) {
  GlobalAdderTree gat{sample_shape(),
                      f32(),
                      GatContractionMode::GatAddSat,
                      2,
                      {1},
                      {{tag_label("H"), 1, 2}, {tag_label("H"), 3, 4}},
                      {},
                      {},
                      {ExecutionContext::Sub{}},
                      {ExecutionContextId::Id{7}}};
  EXPECT_EQ(encode(gat), Bytes()
                             .value(sample_shape())
                             .value(f32())
                             .u32(4)
                             .u64(2)
                             .u64(1)
                             .u64(1)
                             .u64(2)
                             .value(tag_label("H"))
                             .u64(1)
                             .u64(2)
                             .value(tag_label("H"))
                             .u64(3)
                             .u64(4)
                             .u32(0)
                             .u32(0)
                             .u32(1)
                             .u32(1)
                             .u64(7)
                             .v);
  expect_round_trip(gat);
}

TEST(ComputeStored, CommitUnitEndsWithTheBitmap) {
  CommitUnit c = sample_commit();
  auto bytes = encode(c);
  Bytes tail;
  for (std::uint32_t w : c.slice_bitmap.bitmap) tail.u32(w);
  EXPECT_EQ(std::vector(bytes.end() - 32, bytes.end()), tail.v);
  EXPECT_EQ(bytes, Bytes()
                       .value(sample_shape())
                       .value(f32())
                       .u32(2)
                       .u64(5)
                       .u64(1)
                       .u64(3)
                       .u64(2)
                       .u64(0)
                       .u64(1)
                       .u64(0)
                       .u64(0)
                       .u64(32)
                       .u32(0)
                       .u8(1)
                       .value(c.slice_bitmap)
                       .v);
  // A cut inside the bitmap.
  bytes.pop_back();
  EXPECT_ERROR(decode<CommitUnit>(bytes), "io error: unexpected end of file");

  // Repeated entries of the two "maps" are kept, in stored order.
  c.padding_info_map = {{1, 2}, {1, 2}};
  c.axis_info_map = {{AxisInfo::Merged{1, 2, AxisTagSize(tag_label("H"), 3)}},
                     {AxisInfo::Leaf{AxisTagSize(tag_label("W"), 4), 0}}};
  expect_round_trip(c);
}

TEST(ComputeStored, EnumErrorsAndNames) {
  EXPECT_ERROR(decode<HeadContractionMode>(Bytes().u32(3).v), index_error(3, 3));
  EXPECT_ERROR(decode<TailContractionMode>(Bytes().u32(3).v), index_error(3, 3));
  EXPECT_ERROR(decode<TransposeOption>(Bytes().u32(3).v), index_error(3, 3));
  EXPECT_ERROR(decode<CommitConversion>(Bytes().u32(3).v), index_error(3, 3));
  EXPECT_ERROR(decode<AccMajorMode>(Bytes().u32(2).v), index_error(2, 2));
  EXPECT_ERROR(decode<GatPromotionInfo>(Bytes().u32(2).v), index_error(2, 2));
  EXPECT_ERROR(decode<GatValidCount>(Bytes().u32(2).v), index_error(2, 2));
  EXPECT_ERROR(decode<GatContractionMode>(Bytes().u32(5).v), index_error(5, 5));
  EXPECT_ERROR(decode<LvContractionMode>(Bytes().u32(4).v), index_error(4, 4));
  EXPECT_EQ(to_debug(TailContractionMode{TailContractionMode::ContractionByMax{3}}),
            "ContractionByMax { num_axes: 3 }");
  EXPECT_EQ(to_debug(HeadContractionMode{}), "None");
}

}  // namespace
}  // namespace npu::ir::tu_ops::tessaryn
