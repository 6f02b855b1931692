#include "isa/tensor_config/memory_movement.h"

#include <gtest/gtest.h>

#include "config/testing.h"
#include "isa/params/testing.h"
#include "isa/testing.h"

namespace npu::isa {
namespace {

using testing::Bytes;
using testing::expect_round_trip;
using testing::sram_seq;

TEST(MemoryMovement, Layouts) {
  // A DRAM-side sequencer without loops takes 24 bytes, an SRAM-side one 20.
  LoadTensorMemoryConfig load{{}, {}, 1, 2, 3, {4}};
  Bytes bytes = expect_round_trip(load);
  ASSERT_EQ(bytes.size(), 69u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 24), Bytes(24, 0));
  EXPECT_EQ(bytes.back(), 4);
  StoreTensorMemoryConfig store{{{{1}}, {5, {}}}, {}, 1, 2, 3, {4}};
  bytes = expect_round_trip(store);
  ASSERT_EQ(bytes.size(), 69u + 2);
  // The SRAM-side sequencer comes first: its base is four bytes.
  EXPECT_EQ(Bytes(bytes.begin() + 10, bytes.begin() + 18), (Bytes{5, 0, 0, 0, 0, 0, 0, 0}));
  store.read_sram_sequencer_config = {};
  EXPECT_EQ(stored::encode(store).size(), 69u);

  MoveTensorMemoryConfig move{MoveTensorKind::ToDataMem, sram_seq(1), sram_seq(2), 4, 8, 16, {9}};
  bytes = expect_round_trip(move);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{1, 0, 0, 0}));

  npu::testing::ScopedConfig cfg([](config::Config& c) { c.sram_access_width = 8; });
  EXPECT_EQ(expect_round_trip(BroadcastTypeAddress{BroadcastTypeAddress::Direct{}}),
            (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(expect_round_trip(BroadcastTypeAddress{BroadcastTypeAddress::Transpose{3}}).size(),
            12u);
  EXPECT_EQ(
      expect_round_trip(BroadcastTypeAddress{BroadcastTypeAddress::Custom{{utils::UInt30(6)}}}),
      (Bytes{2, 0, 0, 0, 6, 0, 0, 0}));
  expect_round_trip(TransposeTensorMemoryConfig{
      sram_seq(1), sram_seq(2), {1, 2, 3, 8}, {BroadcastTypeAddress::Transpose{3}}});

  RepartitionConfig repartition{sram_seq(0),
                                {0, 64, 8},
                                {0, 32, 4},
                                {{utils::UInt30(1)}, {utils::UInt30(9)}, {utils::UInt30(2)}},
                                {{utils::UInt30(3)}, {utils::UInt30(7)}, {utils::UInt30(1)}},
                                5,
                                6};
  bytes = expect_round_trip(repartition);
  std::size_t seq = stored::encode(repartition.fetch_sequencer_config).size();
  ASSERT_EQ(bytes.size(), seq + 4 * 12 + 2);
  // Four 12-byte ranges, then two single bytes.
  EXPECT_EQ(Bytes(bytes.end() - 14, bytes.end()),
            (Bytes{3, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 5, 6}));
}

TEST(MemoryMovement, ReadErrors) {
  EXPECT_ERROR(stored::decode<MoveTensorKind>(Bytes{2, 0, 0, 0}),
               "invalid value: integer `2`, expected variant index 0 <= i < 2");
  EXPECT_ERROR(stored::decode<BroadcastTypeAddress>(Bytes{3, 0, 0, 0}),
               "invalid value: integer `3`, expected variant index 0 <= i < 3");
  EXPECT_ERROR(stored::decode<BroadcastTypeAddress>(Bytes{1, 0, 0, 0, 1, 0, 0, 0}),
               "io error: unexpected end of file");
}

}  // namespace
}  // namespace npu::isa
