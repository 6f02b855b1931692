#include "ir_common/shape/axis_projection.h"

#include <gtest/gtest.h>

#include "ir_common/shape/lowered_activation.h"
#include "ir_common/testing.h"

namespace npu {
namespace {

using enum Axis;
using U = std::vector<uint64_t>;

ProjectionAxis ax(Axis a, uint64_t index = 0) {
  return ProjectionAxis(0, a, index);
}

AxisProjection contiguous(std::vector<std::pair<Axis, ShapeView>> views) {
  AxisProjection p;
  for (size_t i = 0; i < views.size(); ++i) {
    p.views.insert_or_assign(ax(views[i].first), views[i].second);
    if (i > 0) p.inner_of.insert_or_assign(ax(views[i - 1].first), ax(views[i].first));
  }
  return p;
}

TEST(ProjectionAxis, Texts) {
  EXPECT_EQ(to_display(ax(Channel)), "C");
  EXPECT_EQ(to_display(ax(Channel, 1)), "0_C_1");
  EXPECT_EQ(to_display(ProjectionAxis(2, HeightOuter, 0)), "2_Ho_0");
  EXPECT_EQ(to_debug(ax(Channel, 1)),
            "ProjectionAxis { shape_id: 0, shape_axis: Channel, partition_index: 1 }");
  std::map<uint64_t, std::string> names{{0, "in"}};
  EXPECT_EQ(ax(Channel, 1).named(names), "in_C_1");
  EXPECT_EQ(ax(Channel).named(names), "in_C");
  EXPECT_PANIC(ProjectionAxis(5, Width, 0).named(names),
               "called `Option::unwrap()` on a `None` value");
  EXPECT_EQ(to_display(ShapeView{16, 4, 8}), "16(4,8)");
  EXPECT_EQ(to_display(ShapeView{16, -2, 16}), "16(-2,16)");
  EXPECT_EQ(to_display(ShapeView::fresh(16)), "16");
  ShapeView v{10, 0, 8};
  EXPECT_ERROR(v.divide(4), "ShapeView(10(0,8)) should be aligned with divisor(4)");
  EXPECT_EQ(v, (ShapeView{10, 0, 8}));
}

TEST(AxisProjection, SplitViews) {
  AxisProjection p = contiguous({{Channel, ShapeView::fresh(16)}});
  auto s = AxisProjection::split(p, ax(Channel), 4);
  ASSERT_TRUE(s);
  EXPECT_EQ(to_display(*s), "[{} 4 x 4] {} 0_C_2 x 0_C_1");
  EXPECT_EQ(*s->inner_of.find(ax(Channel, 2)), ax(Channel, 1));
  EXPECT_EQ(s->stride_of(ax(Channel, 2), 1), 4u);
  EXPECT_ERROR(AxisProjection::split(*s, ax(Channel), 4),
               "target_axis(C) should be in projection([0_C_2, 0_C_1])");

  AxisProjection odd = contiguous({{Channel, ShapeView{10, 0, 8}}});
  auto n = AxisProjection::split(odd, ax(Channel), 4);
  ASSERT_TRUE(n);
  EXPECT_EQ(*n->views.find(ax(Channel, 2)), (ShapeView{2, 0, 2}));
  EXPECT_EQ(*n->views.find(ax(Channel, 1)), (ShapeView{4, 0, 4}));
  EXPECT_EQ(*n->saved_views.find(ax(Channel)), (ShapeView{10, 0, 8}));
  EXPECT_EQ(n->root_axis(ax(Channel, 1)), ax(Channel));
  EXPECT_EQ(n->root_axis(ax(Channel, 2)), ax(Channel));
  EXPECT_ERROR(AxisProjection::split(contiguous({{Channel, ShapeView{10, 0, 6}}}), ax(Channel), 4),
               "ShapeView slice size(6) should be aligned with divisor(4)");
}

TEST(AxisProjection, Tiles) {
  AxisProjection p;
  auto t = AxisProjection::tile(p, ax(Channel), 12);
  ASSERT_TRUE(t);
  EXPECT_ERROR(AxisProjection::split(*t, ax(Channel), 5), "target_size(12) % inner_size(5) == 0");
  auto s = AxisProjection::split(*t, ax(Channel), 4);
  EXPECT_EQ(to_display(*s), "[{3, 4} ] {0_C_2, 0_C_1} ");
  EXPECT_TRUE(AxisProjection::tile(*t, ax(Channel), 12));
  EXPECT_ERROR(AxisProjection::tile(*t, ax(Channel), 3), "tile axis(C) already exists");
  EXPECT_EQ(t->element_stride(ax(Channel)), 0u);
  EXPECT_ERROR(t->set_axis_size(ax(Width), 2), "axis(W) doesn't exist in [{12} ] {C} ");
}

TEST(AxisProjection, SlideAddsPositionsTapsAndOneElement) {
  AxisProjection p = contiguous({{Channel, ShapeView::fresh(16)}, {Height, ShapeView::fresh(8)}});
  auto s = AxisProjection::slide(p, ax(Height), 1, 1, 1, 1, 3);
  ASSERT_TRUE(s);
  EXPECT_EQ(to_display(*s), "[{} 16 x 8(-1,8) x 1(0,3) x 1] {} C x 0_H_2 x 0_H_4 x 0_H_3");
  EXPECT_EQ(*s->inner_of.find(ax(Channel)), ax(Height, 2));
  EXPECT_EQ(*s->inner_of.find(ax(Height, 2)), ax(Height, 4));
  EXPECT_EQ(*s->inner_of.find(ax(Height, 4)), ax(Height, 3));
  EXPECT_EQ(s->stride_of(ax(Channel), 1), 8u);
  EXPECT_EQ(s->base_offset(std::vector{ax(Height, 2)}, 1), -1);
}

TEST(AxisProjection, OrdersRenamesAndRemovals) {
  AxisProjection p = contiguous({{Batch, ShapeView::fresh(1)},
                                 {Channel, ShapeView::fresh(2)},
                                 {Height, ShapeView::fresh(3)},
                                 {Width, ShapeView::fresh(4)},
                                 {Group, ShapeView::fresh(5)}});
  EXPECT_EQ(p.reverse_axis(0), ax(Group));
  EXPECT_ERROR(p.reverse_axis(5), "");
  ASSERT_TRUE(p.replace_axis(ax(Height), ax(Height, 7)));
  EXPECT_EQ(p.views.at_position(2).first, ax(Height, 7));
  EXPECT_EQ(*p.inner_of.find(ax(Channel)), ax(Height, 7));
  EXPECT_ERROR(p.replace_axis(ax(Height), ax(Width)),
               "axis(H) should be in ([{} 1 x 2 x 3 x 4 x 5] {} N x C x 0_H_7 x W x G)");
  EXPECT_ERROR(p.replace_axis(ax(Batch), ax(Width)),
               "new_axis(W) should not be in ([{} 1 x 2 x 3 x 4 x 5] {} N x C x 0_H_7 x W x G). "
               "want to replace N");
  EXPECT_TRUE(p.precedes(ax(Batch), ax(Width)));
  EXPECT_FALSE(p.precedes(ax(Width), ax(Batch)));
  EXPECT_TRUE(p.precedes(ax(Width), ax(Width)));

  AxisOrder order = p.axis_order();
  EXPECT_ERROR(order.reverse_index(5), "[N, C, 0_H_7, W, G] cannot access reverse_index 5.");
  auto split = AxisOrder::split_axis(order, ax(Channel));
  EXPECT_EQ(to_display(*split), "[N, 0_C_2, 0_C_1, 0_H_7, W, G]");
  EXPECT_ERROR(AxisOrder::split_axis(*split, ax(Channel)),
               "target_axis(C) should be in axis_map([N, 0_C_2, 0_C_1, 0_H_7, W, G])");

  AxisOrder partial;
  for (auto a : {ax(Width), ax(Batch)}) partial.axes.insert(a);
  EXPECT_ERROR(AxisProjection::permute_like(p, partial, false),
               "other axes([W, N]) should be permutation of self's axes([N, C, 0_H_7, W, G])");
  auto trusted = AxisProjection::permute_like(p, partial, true);
  EXPECT_EQ(to_display(*trusted), "[{} 4 x 1] {} W x N");
  EXPECT_EQ(p.permuted_sizes(partial, true), (U{4, 1}));

  ASSERT_TRUE(p.remove_axis(ax(Channel)));
  EXPECT_EQ(*p.inner_of.find(ax(Batch)), ax(Height, 7));
  p.compact_views();
  AxisProjection sliced =
      contiguous({{Channel, ShapeView{16, 4, 8}}, {Height, ShapeView::fresh(2)}});
  sliced.compact_views();
  EXPECT_EQ(*sliced.views.find(ax(Channel)), ShapeView::fresh(8));

  AxisProjection split_source =
      *AxisProjection::split(contiguous({{Channel, ShapeView{10, 0, 8}}}), ax(Channel), 4);
  EXPECT_ERROR(split_source.remove_axis(ax(Channel, 1)),
               "Some(ProjectionAxis { shape_id: 0, shape_axis: Channel, partition_index: 0 })");
  EXPECT_FALSE(split_source.contains(ax(Channel, 1)));
}

TEST(AxisProjection, FromLoweredActivation) {
  LoweredActivationShape s;
  s.axis_size_map = AxisSizeMap{{Batch, 1}, {Height, 4}, {Width, 5}};
  s.last_dim_alignment = 8;
  AxisProjection p = AxisProjection::from_lowered_activation(s);
  EXPECT_EQ(to_display(p), "[{} 1 x 4 x 8] {} N x H x W");
  EXPECT_EQ(p.stride_of(ax(Batch), 1), 32u);
  EXPECT_EQ(p.volume(std::vector{ax(Height), ax(Width)}), 32u);
}

}  // namespace
}  // namespace npu
