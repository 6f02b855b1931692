#include "isa/params/params.h"

#include <gtest/gtest.h>

#include "config/testing.h"
#include "isa/params/testing.h"
#include "isa/params/vector_engine_config.h"
#include "isa/testing.h"

namespace npu::isa {
namespace {

using testing::adder_tree;
using testing::Bytes;
using testing::cat;
using testing::commit;
using testing::expect_round_trip;
using testing::fetch;
using testing::put;
using testing::sram_seq;
using testing::vector_engine;

TEST(Params, SequencerForms) {
  SramSequencerConfig sram;
  DramSequencerConfig dram;
  EXPECT_EQ(stored::encode(sram), Bytes(20, 0));
  EXPECT_EQ(stored::encode(dram), Bytes(24, 0));
  // A commit side is stored exactly as its sequencer.
  EXPECT_EQ(stored::encode(commit()), stored::encode(sram_seq(0x200)));
  // Strides are signed.
  Bytes expected;
  put<std::uint64_t>(expected, 2);
  put<std::uint16_t>(expected, 4);
  put<std::uint16_t>(expected, 2);
  put<std::uint32_t>(expected, 7);
  put<std::uint64_t>(expected, 2);
  put<std::int32_t>(expected, -1);
  put<std::int32_t>(expected, 16);
  EXPECT_EQ(expect_round_trip(sram_seq(7)), expected);
}

TEST(Params, FetchSideBytes) {
  FetchConfig f = fetch();
  Bytes seq = stored::encode(f.fetch_sequencer_config.sequencer_config);
  Bytes tail = {1, 2, 0, 0, 0, 7, 2, 0x80, 0xff};  // the pad mode Valid is index 2
  Bytes network = {9, 0, 3, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0};
  EXPECT_EQ(stored::encode(f.fetch_network_config).size(), 14u);
  EXPECT_EQ(expect_round_trip(f), cat({seq, tail, network}));
  auto back = stored::decode<FetchConfig>(cat({seq, tail, network}));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->fetch_sequencer_config.first_zero_point, -128);
  EXPECT_EQ(back->fetch_sequencer_config.second_zero_point, -1);
}

TEST(Params, SmallRecordsAndTheirSizes) {
  EXPECT_EQ(expect_round_trip(TransposeConfig{4, 8, 2, 16}),
            (Bytes{4, 8, 2, 16, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(expect_round_trip(adder_tree()).size(), 4 + 4 + 32u);
  EXPECT_EQ(expect_round_trip(AddressRange<std::uint32_t>{1, 2, 3}).size(), 12u);
  npu::testing::ScopedConfig cfg([](config::Config& c) { c.sram_access_width = 8; });
  AddressRange<SramAlignedNum> aligned{{utils::UInt30(1)}, {utils::UInt30(0x40000000u)}, {}};
  // The 30-bit bound is not checked on reading.
  EXPECT_EQ(expect_round_trip(aligned), (Bytes{1, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0}));
  LoadTensorRegisterFileConfig load{{utils::UInt30(5)}, {1, 2}, {3, 4}, 6, -2};
  EXPECT_EQ(expect_round_trip(load), (Bytes{5, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 6, 0, 0, 0, 0xfe}));
  EXPECT_EQ(to_debug(load.data_rf_offset), "DataRfOffset { rf_offset: 1, data_offset: 2 }");
  EXPECT_EQ(to_debug(load.source), "AlignedNum(alignment: 8, inner: UInt30(5))\n");
}

TEST(Params, LoopNestOfTheDotProductSide) {
  ConvolutionalSequencerConfig conv{
      3,
      {{{{2, 3}}, {1, 2, 3, 4}, {8, {1, -1}}, {0, {}}, 16}, {{{5}}, {}, {0, {}}, {4, {2}}, 32}},
      true,
      64};
  Bytes bytes = expect_round_trip(conv);
  Bytes head = {3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), head);
  EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()), (Bytes{1, 64}));
}

TEST(Params, VectorEngineProgram) {
  VectorEngineFuInstructions fu;
  fu.mult = MultMode::UnarySquare;
  fu.add = AddMode::BinaryOpsNegated;
  EXPECT_EQ(stored::encode(fu),
            (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // In memory the instruction is the variant; its byte is the code.
  EXPECT_EQ(code(fu.mult), 0x11);
  EXPECT_EQ(code(fu.add), 0x33);
  EXPECT_EQ(code(MultExMode::BinarySatRound), 0x13);

  VectorEngineConfig ve = vector_engine();
  Bytes bytes = expect_round_trip(ve);
  // io_mode, four single bytes and two halves, three bytes, then the bases.
  Bytes head = {7, 0, 0, 0, 2, 3, 0, 0x34, 0x12, 0, 0, 0, 7, 0, 3, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + head.size()), head);
  EXPECT_EQ(bytes.size(), 4 + 3 + 4 + 3 + (8 + 6) + 24 + 4 + (8 + 8) + (8 + 4));
  EXPECT_EQ(to_debug(ve.fu_register_bases), "VectorEngineFuRegisterBases([0, 16, 32])");
}

TEST(Params, EnumIndexErrors) {
  auto variant_error = [](std::uint32_t i, std::uint32_t n) {
    return fmt::format("invalid value: integer `{}`, expected variant index 0 <= i < {}", i, n);
  };
  EXPECT_ERROR(stored::decode<FetchPadMode>(Bytes{3, 0, 0, 0}), variant_error(3, 3));
  EXPECT_ERROR(stored::decode<BroadcastMode>(Bytes{7, 0, 0, 0}), variant_error(7, 7));
  EXPECT_ERROR(stored::decode<AccMode>(Bytes{2, 0, 0, 0}), variant_error(2, 2));
  EXPECT_ERROR(stored::decode<VectorEngineConfig>(Bytes{8, 0, 0, 0}), variant_error(8, 8));
  // Each function unit's field checks against its own variant count.
  const std::uint32_t counts[] = {4, 3, 9, 2, 7, 3};
  for (std::size_t field = 0; field < 6; ++field) {
    Bytes bytes(24, 0);
    bytes[4 * field] = static_cast<std::uint8_t>(counts[field]);
    EXPECT_ERROR(stored::decode<VectorEngineFuInstructions>(bytes),
                 variant_error(counts[field], counts[field]));
  }
}

}  // namespace
}  // namespace npu::isa
