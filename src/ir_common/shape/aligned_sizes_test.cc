#include "ir_common/shape/aligned_sizes.h"

#include <gtest/gtest.h>

#include "config/presets.h"
#include "ir_common/testing.h"

namespace npu {
namespace {

Projection axes(std::initializer_list<std::uint64_t> sizes) {
  Projection p;
  for (std::uint64_t s : sizes) p.axes.emplace_back(s);
  return p;
}

TEST(AlignedSizes, ProjectionViews) {
  ProjectionShape empty_tail{axes({4}), axes({}), axes({}), 8};
  EXPECT_EQ(empty_tail.aligned_tail_shape_volume(), 8u);
  EXPECT_EQ(aligned_view_sizes(empty_tail), (std::vector<std::uint64_t>{4, 8}));

  ProjectionShape s{axes({8, 2}), axes({2, 2}), axes({3, 5}), 8};
  EXPECT_EQ(s.aligned_tail_shape_volume(), 16u);
  EXPECT_EQ(s.slice_volume(), 64u);
  EXPECT_EQ(aligned_view_sizes(s), (std::vector<std::uint64_t>{8, 2, 2, 2, 16}));
}

TEST(AlignedSizes, FilterPadding) {
  testing::ScopedConfig scoped(config::Config::from_preset(config::Preset::Sorvan),
                               [](config::Config& c) { c.mac_width = 32; });

  LoweredFilterShape f;
  f.reg_slices = 2;
  f.reg_slice_out_slices = 3;
  f.reg_slice_out_slice_batch = 40;
  f.batch_last = true;
  EXPECT_EQ(aligned_out_slice_batch(f), 64u);
  EXPECT_EQ(batch_groups(f), 2u);
  EXPECT_EQ(register_filter_count(f), 2u * 3 * 64);
  f.batch_last = false;
  EXPECT_EQ(aligned_out_slice_batch(f), 40u);
  EXPECT_EQ(batch_groups(f), 1u);
  EXPECT_EQ(register_filter_count(f), 2u * 3 * 40);

  f.dpe_slice_channel_outer = 2;
  f.dp_channel_last = true;
  const std::pair<std::uint64_t, std::uint64_t> inner[] = {{1, 1}, {3, 4}, {17, 32}, {33, 64}};
  for (auto [n, aligned] : inner) {
    f.dpe_slice_channel_inner = n;
    EXPECT_EQ(f.aligned_channel_inner(), aligned) << n;
    EXPECT_EQ(aligned_channels(f), 2 * aligned) << n;
  }
  f.dp_channel_last = false;
  EXPECT_EQ(aligned_channels(f), 66u);
}

TEST(AlignedSizes, TailAlignmentKeepsPadding) {
  BufferShape b;
  b.tail_shape = {AxisTagSize(LabelTag{"t"}, 64)};
  b.tail_shape_alignment = 64;
  EXPECT_TRUE(try_set_tail_shape_alignment(b, 32));
  EXPECT_EQ(b.tail_shape_alignment, 32u);

  b.tail_shape = {AxisTagSize(LabelTag{"t"}, 100)};
  b.tail_shape_alignment = 8;  // aligned 104; 16 would give 112
  EXPECT_FALSE(try_set_tail_shape_alignment(b, 16));
  EXPECT_EQ(b.tail_shape_alignment, 8u);
  EXPECT_TRUE(try_set_tail_shape_alignment(b, 4 * 26));  // 104: padding 4 as before
  EXPECT_PANIC(try_set_tail_shape_alignment(b, 0), "assertion failed: alignment != 0");
}

}  // namespace
}  // namespace npu
