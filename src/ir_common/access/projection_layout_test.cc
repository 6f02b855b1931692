#include <gtest/gtest.h>

#include "ir_common/access/projection.h"
#include "ir_common/shape/buffer_shape.h"
#include "ir_common/shape/lowered_activation.h"
#include "ir_common/testing.h"

namespace npu {
namespace {

using testing::L;

using enum Axis;
AxisTagSize E(const char* t, uint64_t size) {
  return AxisTagSize(tag_label(t), size);
}

TEST(Projection, LayoutsOfBufferShapes) {
  BufferShape b{{E("p", 3)}, {E("s", 2)}, {E("t", 5)}, 8};
  EXPECT_EQ(
      Projection::from_tagged_shape(b),
      (Projection{{AxisDesc(3, 16, L("p")), AxisDesc(2, 8, L("s")), AxisDesc(5, 1, L("t"))}, 0}));
  EXPECT_EQ(Projection::from_buffer_shape(b),
            (Projection{{AxisDesc(2, 8, L("s")), AxisDesc(5, 1, L("t"))}, 0}));
  EXPECT_EQ(b.in_slice_projection(), (Projection{{AxisDesc(2, 8, L("s"))}, 0}));
  BufferShape zero = b;
  zero.tail_shape_alignment = 0;
  EXPECT_PANIC(Projection::from_buffer_shape(zero), "assertion failed: alignment != 0");

  BufferShape tail{{}, {}, {E("a", 2), E("b", 4), E("c", 8)}, 32};
  auto [aligned, rest] = Projection::from_buffer_shape_split(tail, 32);
  EXPECT_EQ(aligned, (Projection{{AxisDesc(2, 32, L("a"))}, 0}));
  EXPECT_EQ(rest, (Projection{{AxisDesc(4, 8, L("b")), AxisDesc(8, 1, L("c"))}, 0}));

  LoweredActivationShape la;
  la.axis_size_map =
      AxisSizeMap{{Batch, 1}, {HeightOuter, 2}, {ChannelOuter, 2}, {Height, 3}, {Width, 5}};
  la.partition_ndim = 3;
  la.last_dim_alignment = 8;
  Projection lp = lowered_activation_projection(la);
  EXPECT_EQ(lp.axes.size(), 5u);
  EXPECT_EQ(lp.axes[3].stride, 8);
  EXPECT_EQ(lp.axes[2].stride, 24);
}

TEST(Projection, IndirectOffsetsTagsAndInnerVolumes) {
  Projection p{{AxisDesc(2, 100, L("o")), AxisDesc(4, 10, L("x")), AxisDesc(2, 1, L("i"))}, 1000};
  std::vector<uint16_t> indices{3, 0};
  EXPECT_EQ(p.indirect_offsets(L("x"), indices),
            (std::vector<int64_t>{1030, 1031, 1000, 1001, 1130, 1131, 1100, 1101}));
  EXPECT_PANIC(p.indirect_offsets(L("z"), indices), "called `Option::unwrap()` on a `None` value");

  Projection c = p;
  AxisSelector keep[] = {AxisSelector::tag(L("x"))};
  c.clear_tags_except(keep);
  EXPECT_EQ(c.axes[0].tag, tag_none());
  EXPECT_EQ(c.axes[1].tag, L("x"));
  Projection all = p;
  all.clear_tags_except({});
  EXPECT_FALSE(all.has_tag(L("x")));
  AxisSelector missing[] = {AxisSelector::tag(L("q"))};
  EXPECT_PANIC(all.clear_tags_except(missing), "called `Option::unwrap()` on a `None` value");

  Projection r = p;
  r.remove_inner_volume(8);
  EXPECT_EQ(r.axes.size(), 1u);
  Projection r2 = p;
  EXPECT_PANIC(r2.remove_inner_volume(4), "assertion `left == right` failed\n  left: 8\n right: 4");
  Projection r3 = p;
  EXPECT_PANIC(r3.remove_inner_volume(1000), "called `Option::unwrap()` on a `None` value");

  Projection ins = p;
  ins.insert_axis(AxisSelector::index(1), L("n"), 3);
  EXPECT_EQ(ins.axes[1], AxisDesc(3, 0, L("n")));
  ins.insert_axis(AxisSelector::tag(L("zz")), L("m"), 2);
  EXPECT_EQ(ins.axes.back(), AxisDesc(2, 0, L("m")));
  EXPECT_EQ(p.position_of_tag_from(L("i"), 1), 2u);
  EXPECT_EQ(p.position_of_tag_from(L("o"), 1), std::nullopt);
  EXPECT_EQ(p.remove_axis_by_label("x").value(), AxisDesc(4, 10, L("x")));
}

TEST(Projection, SramAddressSpace) {
  testing::ScopedConfig cfg([](config::Config& c) {
    c.num_slices = 4;
    c.size_sram_slice_address_space = 1000;
  });
  Projection p{{AxisDesc(2, 7, L("a")), AxisDesc(2, 7, L("b")), AxisDesc(3, 7, L("c")),
                AxisDesc(4, 7, L("d"))},
               5};
  EXPECT_EQ(p.to_sram_projection(),
            (Projection{{AxisDesc(2, 2000, L("a")), AxisDesc(2, 1000, L("b")),
                         AxisDesc(3, 4, L("c")), AxisDesc(4, 1, L("d"))},
                        5}));
  Projection odd{{AxisDesc(3, 1, L("a"))}, 0};
  EXPECT_ERROR(odd.to_sram_projection(), "cannot find partitioning dimension");
  auto one = testing::with_slices(1);
  EXPECT_EQ(odd.to_sram_projection()->axes[0].stride, 1);
}

TEST(AxisDesc, DerivedAxesAndSramAlignment) {
  testing::ScopedConfig cfg([](config::Config& c) { c.sram_access_width = 8; });
  EXPECT_TRUE(AxisDesc(4, 16, tag_none()).stride_is_sram_aligned());
  EXPECT_FALSE(AxisDesc(4, 12, tag_none()).stride_is_sram_aligned());

  auto sub = AxisDesc::common_sub_axis(AxisDesc(8, 1, L("a")), AxisDesc(2, 4, L("b")));
  ASSERT_TRUE(sub);
  EXPECT_EQ(*sub, AxisDesc(2, 4, L("a/i")));
  auto span = AxisDesc::split_by_span(AxisDesc(16, 1, L("h")), AxisDesc(4, 2, L("h")));
  ASSERT_TRUE(span);
  EXPECT_EQ(span->first, AxisDesc(2, 8, L("h")));
  EXPECT_EQ(span->second, AxisDesc(2, 1, L("h")));
  EXPECT_EQ(AxisDesc::split_by_span(AxisDesc(16, 1, L("h")), AxisDesc(4, 2, L("w"))), std::nullopt);
  EXPECT_PANIC(AxisDesc::common_sub_axis(AxisDesc(2, -1, tag_none()), AxisDesc(2, 1, tag_none())),
               "assertion failed: stride >= 0");
}

TEST(AxisSizeMap, OutermostInSliceAxis) {
  AxisSizeMap m{{Batch, 1},  {HeightOuter, 2}, {ChannelOuter, 2},
                {Height, 8}, {Width, 8},       {Channel, 16}};
  {
    auto four = testing::with_slices(4);
    EXPECT_EQ(m.outermost_in_slice_axis(), Height);
  }
  auto eight = testing::with_slices(8);
  EXPECT_EQ(m.outermost_in_slice_axis(), Channel);
}

}  // namespace
}  // namespace npu
