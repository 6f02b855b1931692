#include "ir_common/config_align.h"

#include <gtest/gtest.h>

#include "config/global_config.h"
#include "config/presets.h"
#include "ir_common/testing.h"
#include "utils/core/text.h"

namespace npu {
namespace {

class ConfigAlign : public ::testing::Test {
 protected:
  // The "sorvan" preset changed by `edit`, until the end of the test.
  void install(const testing::ScopedConfig::Edit& edit) {
    scoped_.install(config::Config::from_preset(config::Preset::Sorvan), edit);
  }
  testing::ScopedConfig scoped_;
};

TEST_F(ConfigAlign, KindsReadTheCurrentConfiguration) {
  install([](config::Config& c) {
    c.sram_access_width = 32;
    c.mac_width = 64;
    c.size_dram_bulk = 16;
    c.num_slices = 8;
    c.fetch_network_width = 100;
    c.ve_max_access_width = 6;
    c.scalar_alignment = 4;
  });
  EXPECT_EQ(SramAccessAligned::alignment(), 32u);
  EXPECT_EQ(MacWidthAligned::alignment(), 64u);
  EXPECT_EQ(TotalDramBulkAligned::alignment(), 128u);
  EXPECT_EQ(FetchNetworkAligned::alignment(), 96u);
  EXPECT_EQ(VeHalfAccessAligned::alignment(), 12u);
  EXPECT_EQ(ScalarAligned::alignment(), 4u);

  // With an SRAM access width of 32.
  EXPECT_EQ(to_sram_count(0)->count(), 0u);
  EXPECT_EQ(to_sram_count(96)->count(), 3u);
  EXPECT_EQ(to_sram_count(32ull * 0x3fffffff)->count(), 0x3fffffffu);
  EXPECT_EQ(to_display(to_sram_count(100).error()), "32 alignment is required.");
  EXPECT_EQ(to_display(to_sram_count(32ull * 0x40000000).error()), "TryFromError");
  EXPECT_EQ(to_display(to_sram_count(32ull * 0x40000000 + 1).error()), "32 alignment is required.");
  EXPECT_EQ(sram_bytes(*to_sram_count(96)), 96u);
  EXPECT_EQ(to_debug(*utils::align::aligned_div<SramAccessAligned>(160)),
            "AlignedNum(alignment: 32, inner: UInt30(5))\n");
  EXPECT_EQ(fetch_network_bytes(FetchNetworkAlignedNum{utils::UInt30(2)}), 192u);

  // A replaced configuration changes the unit of existing numbers.
  SramAlignedNum three = *to_sram_count(96);
  install([](config::Config& c) { c.sram_access_width = 8; });
  EXPECT_EQ(sram_bytes(three), 24u);
}

TEST_F(ConfigAlign, FpAccumulationIsSecondGenerationOnly) {
  scoped_.install(config::Config::from_preset(config::Preset::Tessaryn));
  const config::Config& c = config::global_config();
  EXPECT_EQ(FpAccumulationAligned::alignment(), std::uint64_t{c.fp_acc_width} * 4);
  scoped_.install(config::Config::from_preset(config::Preset::Sorvan));
  EXPECT_THROW(FpAccumulationAligned::alignment(), Panic);
}

TEST_F(ConfigAlign, SizesAndCounts) {
  install([](config::Config& c) {
    c.mac_width = 32;
    c.sram_access_width = 8;
    c.size_dram_bulk = 64;
    c.scalar_alignment = 4;
    c.num_registers = 32;
  });
  EXPECT_EQ(align_to_mac_width(0), 0u);
  EXPECT_EQ(align_to_mac_width(33), 64u);
  EXPECT_EQ(align_to_dram_bulk(0), 0u);
  EXPECT_EQ(align_to_dram_bulk(65), 128u);
  EXPECT_EQ(register_index_width(), 5u);
  EXPECT_EQ(snoop_mask_block_size(), 64u);
  EXPECT_EQ(commit_sequencer_block_size(), 96u);
  EXPECT_EQ(align_up_to_sram_access_width(), 8u);

  EXPECT_EQ(to_scalar_count_ceil(0)->count(), 0u);
  EXPECT_EQ(to_scalar_count_ceil(5)->count(), 2u);
  EXPECT_EQ(to_display(to_scalar_count_ceil(4ull << 30).error()), "TryFromError");
  std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5};
  pad_to_scalar_alignment(bytes);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 0, 0, 0}));
  pad_to_scalar_alignment(bytes);
  EXPECT_EQ(bytes.size(), 8u);

  install([](config::Config& c) {
    c.num_registers = 33;
    c.mac_width = 0;
  });
  EXPECT_EQ(register_index_width(), 6u);
  EXPECT_PANIC(align_to_mac_width(1), "assertion failed: alignment != 0");
}

}  // namespace
}  // namespace npu
