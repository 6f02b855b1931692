#include <gtest/gtest.h>

#include "ir_common/shape/tensor_shape.h"
#include "ir_common/testing.h"

namespace npu {
namespace {

using testing::LS;

using enum Axis;
using U = std::vector<uint64_t>;

TEST(Permute, GatherConventionOnEveryKind) {
  TensorShape nchw = LabeledShape::nchw(1, 3, 8, 8);
  U to_nhwc = *nchw_axes().permutation_to(nhwc_axes());
  EXPECT_EQ(to_nhwc, (U{0, 2, 3, 1}));
  auto nhwc = nchw.permuted(to_nhwc);
  EXPECT_EQ(to_display(*nhwc), "[1x8x8x3] NxHxWxC");
  EXPECT_EQ(nhwc->permuted(U{0, 3, 1, 2}), nchw);
  for (const TensorShape& s : {nchw, TensorShape(UnlabeledShape({2, 3, 4}))}) {
    U identity(s.ndim());
    for (size_t i = 0; i < identity.size(); ++i) identity[i] = i;
    EXPECT_EQ(s.permuted(identity), s);
  }

  EXPECT_EQ(TensorShape(UnlabeledShape({2, 3, 4})).permuted(U{2, 0, 1}),
            TensorShape(UnlabeledShape({4, 2, 3})));
  TensorShape strided = StridedShape{
      {AxisDesc(2, 12, tag_none()), AxisDesc(3, 4, tag_none()), AxisDesc(4, 1, tag_none())}, 5};
  EXPECT_EQ(strided.permuted(U{2, 0, 1}),
            TensorShape(StridedShape{{AxisDesc(4, 1, tag_none()), AxisDesc(2, 12, tag_none()),
                                      AxisDesc(3, 4, tag_none())},
                                     5}));

  LoweredActivationShape la;
  la.axis_size_map = AxisSizeMap{{Batch, 1},  {HeightOuter, 2}, {ChannelOuter, 2},
                                 {Height, 4}, {Channel, 3},     {Width, 5}};
  la.partition_ndim = 3;
  la.last_dim_alignment = 8;
  auto moved = TensorShape(la).permuted(U{3, 0, 1, 2, 4, 5});
  ASSERT_TRUE(moved);
  EXPECT_EQ((*moved->as_lowered_activation())->partition_ndim, 3u);
  EXPECT_EQ((*moved->as_lowered_activation())->last_dim_alignment, 8u);
  EXPECT_EQ(moved->axis_size_map().axis_set(),
            (AxisMap{Height, Batch, HeightOuter, ChannelOuter, Channel, Width}));

  // Axes move between the three lists; the list lengths and bases stay.
  ProjectionShape p{{{AxisDesc(2, 60, LS("a", 1))}, 7},
                    {{AxisDesc(3, 20, LS("b", 1)), AxisDesc(4, 5, LS("c", 1))}, 8},
                    {{AxisDesc(5, 1, LS("d", 1))}, 9},
                    4};
  auto pp = TensorShape(p).permuted(U{3, 0, 1, 2});
  ASSERT_TRUE(pp);
  const ProjectionShape& q = **pp->as_projection();
  EXPECT_EQ(q.partitioning_shape, (Projection{{AxisDesc(5, 1, LS("d", 1))}, 7}));
  EXPECT_EQ(q.in_slice_shape,
            (Projection{{AxisDesc(2, 60, LS("a", 1)), AxisDesc(3, 20, LS("b", 1))}, 8}));
  EXPECT_EQ(q.tail_shape, (Projection{{AxisDesc(4, 5, LS("c", 1))}, 9}));

  TensorShape scalar = WrappedScalarShape{};
  EXPECT_EQ(scalar.permuted(U{}), scalar);
  EXPECT_ERROR(scalar.permuted(U{0}), "WrappedScalarShape cannot be permuted with permutaion [0]");
  TensorShape dynamic = DynamicShape{Undetermined{2}};
  EXPECT_ERROR(dynamic.permuted(U{1, 0}), "DynamicShape does not support permute");
  EXPECT_ERROR(dynamic.permuted(U{0}), "[?, ?] (dynamic) cannot be permuted with permutaion [0]");
}

TEST(Permute, RefusesBadListsAndKeepsTheShape) {
  TensorShape nchw = LabeledShape::nchw(1, 3, 8, 8);
  TensorShape before = nchw;
  EXPECT_ERROR(nchw.permute(U{0, 1}),
               "[1x3x8x8] NxCxHxW cannot be permuted with permutaion [0, 1]");
  // A repeated entry is refused for every kind instead of collapsing axes.
  EXPECT_ERROR(nchw.permute(U{0, 1, 1, 2}),
               "[1x3x8x8] NxCxHxW cannot be permuted with permutaion [0, 1, 1, 2]");
  TensorShape unlabeled = UnlabeledShape({2, 3});
  EXPECT_ERROR(unlabeled.permute(U{1, 1}), "[2, 3] cannot be permuted with permutaion [1, 1]");
  EXPECT_ERROR(unlabeled.permute(U{0, 2}), "[2, 3] cannot be permuted with permutaion [0, 2]");
  EXPECT_EQ(nchw, before);
  ASSERT_TRUE(nchw.permute(U{0, 2, 3, 1}));
  EXPECT_EQ(to_display(nchw), "[1x8x8x3] NxHxWxC");
}

TEST(Transpose, FollowsTheTargetOrder) {
  TensorShape nchw = LabeledShape(AxisSizeMap{{Batch, 1}, {Channel, 3}, {Height, 8}, {Width, 8}})
                         .with_filter_hw_broadcasted(true);
  auto t = nchw.transpose_to(nhwc_axes());
  ASSERT_TRUE(t);
  EXPECT_EQ(to_display(*t), "[1x8x8x3] NxHxWxC");
  EXPECT_TRUE((*t->as_labeled())->filter_hw_broadcasted);
  EXPECT_ERROR(nchw.transpose_to(AxisMap{Batch, Height, Width}),
               "[1x3x8x8] NxCxHxW cannot be transposed [N,H,W]");
  EXPECT_ERROR(nchw.transpose_to(AxisMap{Batch, Height, Width, Group}),
               "Group does not exist in [1x3x8x8] NxCxHxW.");
  EXPECT_PANIC(TensorShape(UnlabeledShape({1, 2})).transpose_to(AxisMap{Batch, Height}),
               "AxisSizeMap cannot be retreived");
}

TEST(Resize, SetSizesReshapeAndAxisSlices) {
  TensorShape three = UnlabeledShape({1, 2, 3});
  EXPECT_ERROR(three.set_sizes(U{2, 3}), "invalid new sizes: self.ndim() (3) != sizes.len() (2)");
  EXPECT_EQ(three, TensorShape(UnlabeledShape({1, 2, 3})));
  TensorShape scalar = WrappedScalarShape{};
  EXPECT_TRUE(scalar.set_sizes(U{}));
  TensorShape strided = StridedShape{{AxisDesc(2, 8, tag_none()), AxisDesc(4, 1, tag_none())}, 3};
  ASSERT_TRUE(strided.set_sizes(U{1, 2}));
  EXPECT_EQ(strided,
            TensorShape(StridedShape{{AxisDesc(1, 8, tag_none()), AxisDesc(2, 1, tag_none())}, 3}));
  TensorShape dynamic = DynamicShape{Determined{{2}}};
  EXPECT_PANIC(dynamic.set_sizes(U{3}), "DynamicShape does not support index_mut");

  TensorShape nchw = LabeledShape::nchw(1, 3, 8, 8);
  ASSERT_TRUE(nchw.reshape(UnlabeledShape({3, 64})));
  EXPECT_EQ(nchw, TensorShape(UnlabeledShape({3, 64})));
  TensorShape other = LabeledShape::nchw(1, 3, 8, 8);
  EXPECT_ERROR(other.reshape(UnlabeledShape({3, 65})),
               "invalid new shape([3, 65]) for [1x3x8x8] NxCxHxW");
  EXPECT_EQ(other, TensorShape(LabeledShape::nchw(1, 3, 8, 8)));
  LoweredActivationShape la;
  la.axis_size_map = AxisSizeMap{{Batch, 2}, {Width, 3}};
  la.last_dim_alignment = 8;
  TensorShape aligned = la;
  EXPECT_TRUE(aligned.reshape(UnlabeledShape({16})));

  TensorShape sliced = LabeledShape::nchw(1, 3, 8, 8);
  sliced.apply_axis_slice(std::nullopt);
  EXPECT_EQ(sliced, TensorShape(LabeledShape::nchw(1, 3, 8, 8)));
  sliced.apply_axis_slice(AxisSlice{AxisIndex(2), 2, 5, 1});
  EXPECT_EQ(sliced.sizes(), (U{1, 3, 5, 8}));
  EXPECT_PANIC(sliced.apply_axis_slice(AxisSlice{AxisIndex(2), 0, 1, 2}),
               "assertion `left == right` failed\n  left: 2\n right: 1");
  TensorShape projection = ProjectionShape{
      {},
      {{AxisDesc(2, 32, LS("H", 8)), AxisDesc(1, 1, LS("x", 1)), AxisDesc(8, 4, LS("H", 1))}, 0},
      {},
      4};
  projection.apply_axis_slice(AxisSlice{AxisIndex(2), 2, 5, 1});
  const ProjectionShape& ps = **projection.as_projection();
  EXPECT_EQ(ps.in_slice_shape.axes[2], AxisDesc(5, 4, LS("H", 1)));
  EXPECT_EQ(ps.in_slice_shape.axes[0].tag, LS("H", 5));
  EXPECT_EQ(ps.in_slice_shape.base, 0);
}

TEST(StridedShape, SlidingWindow) {
  StridedShape s{{AxisDesc(4, 10, tag_none()), AxisDesc(8, 1, tag_none())}, 3};
  s.sliding_window(1, 3);
  EXPECT_EQ(s, (StridedShape{{AxisDesc(4, 10, tag_none()), AxisDesc(6, 1, tag_none()),
                              AxisDesc(3, 1, tag_none())},
                             3}));
}

}  // namespace
}  // namespace npu
