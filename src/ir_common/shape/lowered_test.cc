#include <gtest/gtest.h>

#include "ir_common/shape/tensor_shape.h"
#include "ir_common/testing.h"

namespace npu {
namespace {

using enum Axis;
using U = std::vector<uint64_t>;
using testing::ScopedConfig;

TEST(LoweredActivation, ConstructionChecks) {
  ScopedConfig cfg([](config::Config& c) {
    c.num_slices = 4;
    c.mac_width = 32;
  });
  EXPECT_PANIC(LoweredActivationShape::new_checked(AxisSizeMap{{Batch, 1}}, 2),
               "lowered activation shape should have three or more partitions");
  auto ok = TensorShape::lowered_activation_nhocohcw(1, 2, 2, 8, 3, 5);
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok->as_lowered_activation())->last_dim_alignment, 32u);
  EXPECT_EQ(to_display(*ok), "A_[1x2x2x8x3x5] NxHoxCoxHxCxW(32)");

  auto batch3 = TensorShape::lowered_activation_nhocohcw(3, 2, 3, 8, 3, 5);
  ASSERT_FALSE(batch3);
  EXPECT_EQ(batch3.error().display(), "A_[3x2x3x8x3x5] NxHoxCoxHxCxW(32)");
  EXPECT_EQ(
      batch3.error().cause()->display(),
      "The expected batch axis should be a power of 2, but 3, A_[3x2x3x8x3x5] NxHoxCoxHxCxW(32)");
  auto no_co = LoweredActivationShape::new_checked(
      AxisSizeMap{{Batch, 1}, {HeightOuter, 2}, {Height, 2}}, 3);
  EXPECT_EQ(no_co.error().cause()->display(), "Co axis is not found");
  auto go3 = TensorShape::lowered_activation_nhogocohwc(1, 2, 3, 2, 4, 4, 8);
  EXPECT_EQ(
      go3.error().cause()->display(),
      "partitions size(1x2x3x2) of lowered activation(A_[1x2x3x2x4x4x8] NxHoxGoxCoxHxWxC(32)) "
      "should be same as 4");
}

TEST(LoweredActivation, AlignedSizesAndConversions) {
  ScopedConfig cfg([](config::Config& c) { c.sram_access_width = 8; });
  LoweredActivationShape s;
  s.axis_size_map = AxisSizeMap{{Batch, 1},  {HeightOuter, 2}, {ChannelOuter, 4},
                                {Height, 8}, {Channel, 3},     {Width, 5}};
  s.partition_ndim = 3;
  s.last_dim_alignment = 32;
  EXPECT_EQ(s.axis_size(Width), 32u);
  EXPECT_EQ(s.axis_size(Channel), 3u);
  EXPECT_EQ(s.axis_size(Group), std::nullopt);
  EXPECT_EQ(s.channel(), 3u);
  EXPECT_EQ(s.innermost_padding(), 27u);
  EXPECT_EQ(s.slice_volume(), 8u * 3 * 32);
  EXPECT_EQ(s.in_slice_sizes(), (U{8, 3, 32}));
  EXPECT_EQ(s.total_height(), 16u);
  EXPECT_EQ(s.total_channel(), 12u);
  EXPECT_EQ(s.innermost_size_pow2(), 8u);
  s.set_innermost_size(20);
  EXPECT_EQ(s.innermost_size_pow2(), 32u);
  EXPECT_EQ(s.inner_partitions_axis(), ChannelOuter);
  EXPECT_EQ(s.inner_slice_volume(), 3u * 32);

  LoweredActivationShape l;
  l.axis_size_map = AxisSizeMap{{Batch, 1},  {HeightOuter, 2}, {ChannelOuter, 4},
                                {Height, 8}, {Channel, 16},    {Width, 32}};
  l.partition_ndim = 3;
  EXPECT_EQ(l.to_labeled(), LabeledShape::nhwc(1, 16, 32, 64));

  LoweredActivationShape g;
  g.axis_size_map = AxisSizeMap{{Batch, 1},  {HeightOuter, 2}, {GroupOuter, 2}, {ChannelOuter, 4},
                                {Height, 4}, {Width, 4},       {Channel, 8}};
  g.partition_ndim = 4;
  g.fold_group_partitions();
  EXPECT_EQ(
      g.axis_size_map,
      (AxisSizeMap{
          {Batch, 1}, {HeightOuter, 2}, {ChannelOuter, 8}, {Height, 4}, {Width, 4}, {Channel, 8}}));
  EXPECT_EQ(g.partition_ndim, 3u);

  LoweredActivationShape b;
  b.axis_size_map = AxisSizeMap{{Batch, 1},  {HeightOuter, 2}, {ChannelOuter, 4},
                                {Height, 8}, {Channel, 16},    {Width, 5}};
  b.partition_ndim = 3;
  b.last_dim_alignment = 8;
  EXPECT_EQ(to_display(TensorShape(b).to_buffer_shape().value()),
            "partitioning_shape: [N_1=1, H_8=2, C_16=4], in_slice_shape: [H_1=8, C_1=16], "
            "tail_shape: [W_1=5], tail_shape_alignment: 8");
  EXPECT_EQ(TensorShape(LabeledShape()).to_buffer_shape(), std::nullopt);
}

TEST(LoweredActivation, LoweringEditsLayTheLabeledTensorOut) {
  auto edits_of = [](AxisSizeMap lowered, uint64_t partitions, LabeledShape labeled) {
    LoweredActivationShape l;
    l.axis_size_map = std::move(lowered);
    l.partition_ndim = partitions;
    return l.lowering_edits(labeled);
  };
  AxisSizeMap nhocohcw{{Batch, 1},  {HeightOuter, 2}, {ChannelOuter, 2},
                       {Height, 4}, {Channel, 3},     {Width, 8}};
  auto edits = edits_of(nhocohcw, 3, LabeledShape::nchw(1, 5, 7, 8));
  EXPECT_EQ(to_debug(edits),
            "[Pad(1, 1), Pad(2, 1), Split(2, 4), Split(1, 3), Permute([0, 3, 1, 4, 2, 5])]");
  Projection p = Projection::contiguous_from_labeled(LabeledShape::nchw(1, 5, 7, 8));
  p.apply_edits(edits);
  std::vector<uint64_t> sizes;
  for (const auto& d : p.axes) sizes.push_back(d.size);
  EXPECT_EQ(sizes, (U{1, 2, 2, 4, 3, 8}));
  EXPECT_EQ(to_debug(edits_of(nhocohcw, 3, LabeledShape::nchw(1, 4, 8, 8))),
            "[Pad(1, 0), Pad(2, 0), Split(2, 4), Split(1, 2), Permute([0, 3, 1, 4, 2, 5])]");

  // In N Co Ho C H W the counts follow the letters, not the positions.
  AxisSizeMap ncohochw{{Batch, 1},   {ChannelOuter, 4}, {HeightOuter, 2},
                       {Channel, 2}, {Height, 3},       {Width, 8}};
  EXPECT_EQ(to_debug(edits_of(ncohochw, 3, LabeledShape::nchw(1, 7, 5, 8))),
            "[Pad(1, 1), Pad(2, 1), Split(2, 3), Split(1, 2), Permute([0, 1, 3, 2, 4, 5])]");

  AxisSizeMap grouped{{Batch, 1},  {HeightOuter, 2}, {GroupOuter, 2}, {ChannelOuter, 2},
                      {Height, 4}, {Channel, 2},     {Width, 8}};
  LabeledShape ngchw(AxisSizeMap{{Batch, 1}, {Group, 3}, {Channel, 4}, {Height, 8}, {Width, 8}});
  auto g = edits_of(grouped, 4, ngchw);
  EXPECT_EQ(to_debug(g[4]), "Pad(1, 1)");
  EXPECT_EQ(std::get<PermuteEdit>(g.back().value).order.size(), 7u);
}

TEST(LoweredFilter, ChannelPartitioned) {
  ScopedConfig cfg([](config::Config& c) {
    c.num_slices = 16;
    c.fetch_network_width = 32;
    c.sram_access_width = 8;
    c.mac_width = 32;
  });
  auto f = LoweredFilterShape::channel_partitioned(4, 8, 2, 64, 16, 3, 3);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->axis_size_map, (AxisSizeMap{{HeightOuter, 4},
                                           {GroupOuter, 1},
                                           {ChannelOuter, 4},
                                           {BatchOuter, 2},
                                           {WidthOuter, 36},
                                           {Width, 32}}));
  EXPECT_EQ(
      to_display(*f),
      "F_[4x1x4x2x36x32] HoxGoxCoxNoxWoxW\n[1x4x2x4x8x16x3x3] GoxCoxWoxNoxNxCxHxW\nreg_slices: 2");
  // 64 output channels over Wo, No and N, 64 input channels over Co and C.
  EXPECT_EQ(f->to_labeled().axis_size_map.volume(), 64u * 64 * 9);
  EXPECT_ERROR(LoweredFilterShape::channel_partitioned(4, 6, 4, 64, 16, 3, 3),
               "dpe_out_slices(6) % reg_slices(4) == 0");
  EXPECT_ERROR(LoweredFilterShape::batch_partitioned(4, 4, 10, 1, 16, 3, 3),
               "TODO: this is too strict. it should be removed. issue: #1465 (10 % 4 == 0)");
  auto three = LoweredFilterShape::channel_partitioned(3, 8, 2, 64, 16, 3, 3);
  ASSERT_FALSE(three);
  EXPECT_EQ(three.error().display().substr(0, 2), "F_");

  LoweredFilterShape four = *LoweredFilterShape::channel_partitioned(4, 8, 4, 64, 16, 3, 3);
  EXPECT_ERROR(LoweredFilterShape(four).with_original_groups(3, 1, 2),
               "original_groups_fork == 1 || self.reg_slices(4) <= original_groups_fork(2)");
  auto grouped = LoweredFilterShape(*f).with_original_groups(3, 1, 1);
  ASSERT_TRUE(grouped);
  EXPECT_EQ(grouped->axis_size_map.find(HeightOuter), 1u);
  EXPECT_EQ(grouped->axis_size_map.find(GroupOuter), 4u);

  auto dilated = LoweredFilterShape(*f).with_width_dilation(2);
  EXPECT_EQ(dilated.axis_size_map, f->axis_size_map);
  auto unchanged = LoweredFilterShape(*f).with_hw_broadcasted(false);
  EXPECT_EQ(unchanged->axis_size_map, f->axis_size_map);
  auto last = LoweredFilterShape(*f).with_dp_channel_last(true);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->aligned_channel_inner(), 16u);
}

TEST(LoweredFilter, DerivedCounts) {
  ScopedConfig cfg([](config::Config& c) { c.mac_width = 32; });
  LoweredFilterShape f;
  f.axis_size_map = AxisSizeMap{{HeightOuter, 1}, {ChannelOuter, 1}, {BatchOuter, 1}};
  f.reg_slice_out_slice_batch = 5;
  EXPECT_EQ(f.row_batch(), 5u);
  f.batch_last = true;
  EXPECT_EQ(f.row_batch(), 32u);
  f.batch_last = false;
  f.dp_channel_last = true;
  f.dpe_slice_channel_inner = 5;
  EXPECT_EQ(f.aligned_channel_inner(), 8u);
  EXPECT_EQ(f.last_dim_padding(AxisSizeMap{}, {1, 1}), 3u);
  EXPECT_EQ(f.reg_slice_out_slice_diag_broadcast(), 1u);
  EXPECT_EQ(f.packer_inner_size(), 32u);
  f.dp_channel_last = false;
  f.batch_last = true;
  f.filter_layout = FilterLayout::ChannelPartitioned;
  EXPECT_PANIC(f.logical_axis_size_map(), "not implemented: not supported yet");
  f.batch_last = false;
  f.dpe_slice_width = 2;
  f.width_dilation = 1;
  EXPECT_ERROR(f.last_dim_padding(AxisSizeMap{{Height, 3}}, {1, 2}), "axis W does not exist.");
  EXPECT_EQ(f.last_dim_padding(AxisSizeMap{{Width, 1}}, {1, 2}), 2u);
}

TEST(LoweredBiasAndTable, Layouts) {
  ScopedConfig cfg([](config::Config& c) {
    c.num_slices = 16;
    c.ve_max_access_width = 32;
  });
  auto bias = LoweredBiasShape::new_checked(4, 1, 8, 4, 10, 8, false, false);
  ASSERT_TRUE(bias);
  EXPECT_EQ(bias->width(), 16u);
  EXPECT_EQ(to_display(*bias), "B_[4x1x4x16x1x1] HoxGoxWoxWxHxC");
  EXPECT_ERROR(LoweredBiasShape::new_checked(4, 3, 8, 4, 10, 8, false, false),
               "invalid partition layout (4 x 4 x 4) for bias, should be same as 16");
  EXPECT_PANIC(LoweredBiasShape::new_checked(4, 1, 8, 4, 10, 8, true, false),
               "assertion `left == right` failed\n  left: 16\n right: 0");
  auto broadcast = LoweredBiasShape::new_checked(4, 1, 8, 4, 1000, 8, false, true);
  EXPECT_EQ(broadcast->width(), 1u);
  EXPECT_EQ(broadcast->original_group_channels, 4u);
  EXPECT_EQ(bias_axis_expansion_partitioned(*bias, Width, 10, 3),
            (std::vector<std::pair<Axis, uint64_t>>{{WidthOuter, 4}, {Width, 3}}));
  EXPECT_EQ(bias_axis_expansion_channel(*bias, Height, 2),
            (std::vector<std::pair<Axis, uint64_t>>{{Height, 2}}));
}

TEST(LoweredBiasAndTable, TableLayout) {
  ScopedConfig cfg([](config::Config& c) {
    c.num_slices = 64;
    c.num_table_ports = 4;
    c.fetch_network_width = 32;
  });
  LoweredTableShape full = LoweredTableShape::new_full(256, 1);
  EXPECT_EQ(full.axis_size_map, (AxisSizeMap{{Width, 32},
                                             {HeightOuter, 4},
                                             {Height, 1},
                                             {ChannelOuter, 1},
                                             {Channel, 1},
                                             {WidthOuter, 2},
                                             {Batch, 1},
                                             {BatchOuter, 8}}));
  auto compact = LoweredTableShape(full).into_compact();
  ASSERT_TRUE(compact);
  EXPECT_EQ(compact->axis_size_map,
            (AxisSizeMap{{BatchOuter, 8}, {WidthOuter, 8}, {Height, 1}, {Width, 32}}));
  EXPECT_EQ(compact->table_count(), 0u);
  EXPECT_EQ(to_display(TensorShape(*compact)), "B_[8x8x1x32] NoxWoxHxW");
  EXPECT_ERROR(LoweredTableShape::from_compact_sizes(8, 4, 1, 32),
               "invalid partition layout (8 x 4) for table, should be same as 64");
  EXPECT_ERROR(LoweredTableShape::from_compact_sizes(3, 4, 1, 32), "B_[3x4x1x32] NoxWoxHxW");
  LoweredTableShape three = LoweredTableShape::new_full(2048, 3);
  EXPECT_EQ(three.co_size(), 3u);
  EXPECT_PANIC(LoweredTableShape::new_full(32, 1), "attempt to divide by zero");
}

}  // namespace
}  // namespace npu
