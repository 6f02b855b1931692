// Stored forms of the vector engine, the vector register file unit and the
// loaded-operand records.

#include "ir/tu_ops/tessaryn/vector_engine.h"

#include <gtest/gtest.h>

#include "ir/tu_ops/tessaryn/common.h"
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

VectorRegisterFileIndexer sample_indexer() {
  return {sample_sequencer(), TessarynAlu::FxpMul, VrfReadMode::BroadcastRead, {{1, 16}, {0, 4}}};
}

TEST(VectorEngineStored, BiasAddWithoutOptions) {
  VectorEngine ve;
  ve.input_shape = sample_shape();
  ve.element_type = f32();
  ve.operation = VeOperation::BiasAdd;
  ve.group_size = 9;
  ve.context_id = {ExecutionContextId::Id{7}};
  EXPECT_EQ(encode(ve), Bytes()
                            .value(sample_shape())
                            .value(f32())
                            .u32(0)
                            .u32(6)
                            .u32(0)
                            .u32(0)
                            .u32(0)
                            .u64(9)
                            .u32(0)
                            .u8(0)
                            .u32(1)
                            .u64(7)
                            .v);
  EXPECT_EQ(encode(OptionClip{OptionClip::Some{-128, 127}}), Bytes().u32(1).raw({0x80, 0x7f}).v);
  EXPECT_EQ(encode(OptionTessarynAlu{OptionTessarynAlu::Some{TessarynAlu::ClipMax}}),
            Bytes().u32(1).u32(18).v);
}

TEST(VectorEngineStored, RegisterFileSequencer) {
  VectorRegisterFileSequencer seq{{{}, {OptionVectorRegisterFileIndexer::Some{sample_indexer()}}},
                                  {}};
  EXPECT_EQ(encode(seq), Bytes().u64(2).u32(0).u32(1).value(sample_indexer()).u32(0).v);
  EXPECT_EQ(encode(sample_indexer()),
            Bytes().value(sample_sequencer()).u32(8).u32(1).u64(2).u64(1).u64(16).u64(0).u64(4).v);
}

TEST(VectorEngineStored, EnumErrors) {
  EXPECT_ERROR(decode<OptionRegisterFile>(Bytes().u32(2).v), index_error(2, 2));
  EXPECT_ERROR(decode<OptionClip>(Bytes().u32(2).v), index_error(2, 2));
  EXPECT_ERROR(decode<OptionTessarynAlu>(Bytes().u32(2).v), index_error(2, 2));
  EXPECT_ERROR(decode<OptionTessarynAlu>(Bytes().u32(1).u32(19).v), index_error(19, 19));
  EXPECT_ERROR(decode<OptionVectorRegisterFileIndexer>(Bytes().u32(2).v), index_error(2, 2));
  EXPECT_ERROR(decode<VrfReadMode>(Bytes().u32(2).v), index_error(2, 2));
  EXPECT_ERROR(decode<VeOperation>(Bytes().u32(9).v), index_error(9, 9));
  EXPECT_EQ(*decode<VeOperation>(Bytes().u32(8).v), VeOperation::CacheTest);
}

TEST(LoadedOperandStored, RhsIdTileSlice) {
  EXPECT_EQ(encode(RhsId{RhsId::Vacc{1, 2}}), Bytes().u32(1).u64(1).u64(2).v);
  EXPECT_EQ(encode(RhsId{RhsId::BrLog{5}}), Bytes().u32(2).u64(5).v);
  EXPECT_ERROR(decode<RhsId>(Bytes().u32(3).u64(0).v), index_error(3, 3));
  EXPECT_EQ(to_debug(RhsId{RhsId::Vacc{1, 2}}), "Vacc { id: 1, row_id: 2 }");
  EXPECT_EQ(to_debug(RhsId{RhsId::Vrf{4}}), "Vrf { id: 4 }");

  Tile tile{{WithInnerAxis{tag_label("C")}}, tag_label("H"), 4};
  EXPECT_EQ(encode(tile), Bytes().u32(0).value(tag_label("C")).value(tag_label("H")).u64(4).v);
  EXPECT_EQ(encode(Tile{{InnerMostInSlice{}}, tag_none(), 2}),
            Bytes().u32(2).value(tag_none()).u64(2).v);
  EXPECT_EQ(encode(Slice{tag_label("W"), 3, 5}), Bytes().value(tag_label("W")).u64(3).u64(5).v);
}

}  // namespace
}  // namespace npu::ir::tu_ops::tessaryn
