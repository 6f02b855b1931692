#include "isa/sfr/register_map.h"

#include <gtest/gtest.h>

#include "isa/testing.h"

namespace npu::isa::sfr::sorvan {
namespace {

using isa::testing::Bytes;
using isa::testing::expect_round_trip;

TEST(RegisterMap, SectionsAreRegisterImages) {
  EXPECT_EQ(stored::encode(GeneralConfig{}).size(), 4u);
  EXPECT_EQ(stored::encode(FetchUnit{}).size(), 104u);
  EXPECT_EQ(stored::encode(DotProductEngine{}).size(), 60u);
  EXPECT_EQ(stored::encode(GlobalAdderTree{}).size(), 28u);
  EXPECT_EQ(stored::encode(CommitSequencer{}).size(), 84u);
  EXPECT_EQ(stored::encode(TransposeEngine{}).size(), 4u);
  EXPECT_EQ(stored::encode(VectorEngine{}).size(), 84u);
  EXPECT_EQ(stored::encode(VectorEngineData{}).size(), 512u);
  EXPECT_EQ(stored::encode(TensorDMARegisterMap{}).size(), 112u);

  // 880 zero bytes read as the map whose every field is zero, and write back.
  auto zero = stored::decode<RegisterMap>(Bytes(880, 0));
  ASSERT_TRUE(zero);
  EXPECT_TRUE(*zero == RegisterMap{});
  EXPECT_EQ(stored::encode(*zero), Bytes(880, 0));
  RegisterMapHelper helper{{}, 0x0807060504030201};
  Bytes bytes = expect_round_trip(helper);
  ASSERT_EQ(bytes.size(), 888u);
  EXPECT_EQ(Bytes(bytes.begin() + 880, bytes.end()), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_ERROR(stored::decode<RegisterMap>(Bytes(879, 0)), "io error: unexpected end of file");
}

TEST(RegisterMap, FieldsSitAtTheirRegisterOffsets) {
  RegisterMap map;
  map.general_config.data_path_route = 0x11;
  map.fetch_unit.base = 0x44332211;
  map.fetch_unit.outer_dim0_size = 0xbbaa;
  map.dot_product_engine.reserved = 0x22;
  map.global_adder_tree.reserved = 0x33;
  map.commit_sequencer.slice_enable_bitmap_mask[0] = 0x44;
  map.transpose_engine.fetch_in_row_width = 0x55;
  map.vector_engine.io_mode = 0x66;
  map.vector_engine.fu_private_registers[11] = 0xddccbbaa;
  map.vector_engine_data.data[0] = 0x77;
  map.vector_engine_data.data[127] = 0x04030201;
  Bytes bytes = expect_round_trip(map);
  ASSERT_EQ(bytes.size(), 880u);
  const std::pair<std::size_t, std::uint8_t> at[] = {
      {0, 0x11},   {4 + 8, 0x11}, {4 + 11, 0x44}, {4 + 102, 0xaa}, {4 + 103, 0xbb},
      {108, 0x22}, {168, 0x33},   {196, 0x44},    {280, 0x55},     {284, 0x66},
      {364, 0xaa}, {367, 0xdd},   {368, 0x77},    {876, 0x01},     {879, 0x04}};
  for (auto [offset, byte] : at) EXPECT_EQ(bytes[offset], byte) << offset;
}

TEST(RegisterMap, SignedFieldsReadBackNegative) {
  Bytes ff(880, 0xff);
  auto map = stored::decode<RegisterMap>(ff);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->fetch_unit.zero_point0, -1);
  EXPECT_EQ(map->fetch_unit.zero_point1, -1);
  EXPECT_EQ(map->vector_engine.clip_min, -1);
  EXPECT_EQ(map->vector_engine.clip_max, -1);
  EXPECT_EQ(map->vector_engine.zero_point, -1);
  EXPECT_EQ(map->dot_product_engine.reg_indexer_strides[7], -1);
  EXPECT_EQ(map->dot_product_engine.acc_indexer_strides[0], -1);
  EXPECT_EQ(map->dot_product_engine.acc_init_value, -1);
  EXPECT_EQ(map->global_adder_tree.strides[3], -1);
  EXPECT_EQ(map->fetch_unit.base, 0xffffffffu);
  EXPECT_EQ(stored::encode(*map), ff);
}

TEST(RegisterMap, TensorDmaLayoutAndText) {
  TensorDMARegisterMap dma;
  dma.enabled_data_memory_network = 0xf;
  dma.size = 0x100;
  dma.sram_limits[0] = 2;
  dma.dram_strides[7] = 0x04030201;
  Bytes bytes = expect_round_trip(dma);
  ASSERT_EQ(bytes.size(), 112u);
  EXPECT_EQ(bytes[0], 0xf);
  EXPECT_EQ(bytes[13], 0x01);
  EXPECT_EQ(bytes[16], 2);
  EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(to_debug(TransposeEngine{1, 2, 3, 0}),
            "TransposeEngine { fetch_in_row_width: 1, fetch_in_rows: 2, fetch_out_rows: 3, "
            "reserved: 0 }");
  EXPECT_EQ(to_debug(GeneralConfig{5, {}}),
            "GeneralConfig { data_path_route: 5, reserved: [0, 0, 0] }");
}

}  // namespace
}  // namespace npu::isa::sfr::sorvan
