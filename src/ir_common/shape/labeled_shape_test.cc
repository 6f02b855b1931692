#include "ir_common/shape/labeled_shape.h"

#include <gtest/gtest.h>

#include "ir_common/shape/tensor_shape.h"
#include "ir_common/testing.h"

namespace npu {
namespace {

using enum Axis;
using U = std::vector<uint64_t>;

TEST(LabeledShape, BuildersAndOrders) {
  EXPECT_EQ(LabeledShape::from_dims(U{5}).axis_size_map, (AxisSizeMap{{Width, 5}}));
  EXPECT_EQ(LabeledShape::from_dims(U{2, 3}).axis_size_map, (AxisSizeMap{{Height, 2}, {Width, 3}}));
  EXPECT_EQ(to_display(LabeledShape::from_dims(U{1, 3, 8, 8})), "[1x3x8x8] NxCxHxW");
  EXPECT_EQ(LabeledShape::from_dims(U{}).ndim(), 0u);
  EXPECT_PANIC(LabeledShape::from_dims(U{1, 2, 3, 4, 5}),
               "the length of `dims` should be at most 4.");
  EXPECT_ERROR(LabeledShape::nhwc(U{1, 2, 3}), "sizes should be 4.");
  EXPECT_EQ(to_display(*LabeledShape::nhwc(U{1, 8, 8, 3})), "[1x8x8x3] NxHxWxC");
  EXPECT_TRUE(LabeledShape::nhcw(1, 2, 3, 4).is_nhcw());
  EXPECT_TRUE(LabeledShape::chwn(1, 2, 3, 4).axis_size_map.axis_set() == chwn_axes());

  EXPECT_EQ(to_display(LabeledShape::from_axis_map(nhwc_axes(), {1, 8})), "[1x8] NxH");
  EXPECT_EQ(to_display(LabeledShape::from_axis_map(nhwc_axes(), {1, 8, 8, 3, 5})),
            "[1x8x8x3] NxHxWxC");
  EXPECT_EQ(to_debug(DynamicShape{Undetermined{3}}), "Undetermined { ndim: 3 }");
}

TEST(LabeledShape, CommonShape) {
  auto common = LabeledShape::common_shape(
      LabeledShape::nchw(1, 8, 4, 4),
      LabeledShape(AxisSizeMap{{Batch, 1}, {Height, 2}, {Width, 4}, {Channel, 16}}));
  ASSERT_TRUE(common);
  EXPECT_EQ(common->axis_size_map,
            (AxisSizeMap{{Width, 4}, {Height, 2}, {Channel, 8}, {Batch, 1}}));
  EXPECT_ERROR(LabeledShape::common_shape(LabeledShape(AxisSizeMap{{Batch, 1}, {Channel, 8}}),
                                          LabeledShape(AxisSizeMap{{Batch, 1}, {Group, 2}})),
               "invalid axis match");
}

TEST(LabeledShape, GroupFolding) {
  LabeledShape nchw = LabeledShape::nchw(1, 8, 4, 4).with_filter_hw_broadcasted(true);
  auto grouped = nchw.into_groups_shape(2);
  ASSERT_TRUE(grouped);
  EXPECT_EQ(grouped->axis_size_map,
            (AxisSizeMap{{Batch, 1}, {Group, 2}, {Channel, 4}, {Height, 4}, {Width, 4}}));
  EXPECT_TRUE(grouped->filter_hw_broadcasted);
  EXPECT_EQ(LabeledShape::nhwc(1, 4, 4, 8).into_groups_shape(2)->axis_size_map.axis_set(),
            nhwgc_axes());
  EXPECT_EQ(LabeledShape::nhcw(1, 4, 8, 4).into_groups_shape(4)->axis_size_map.axis_set(),
            nhgcw_axes());
  EXPECT_ERROR(nchw.into_groups_shape(3), "self.channel(8)? % groups(3) == 0");
  EXPECT_EQ(grouped->into_groups_shape(2), *grouped);
  EXPECT_ERROR(
      LabeledShape(AxisSizeMap{{Channel, 8}, {Height, 4}, {Width, 4}}).into_groups_shape(2),
      "not supported into_groups_shape");
  EXPECT_ERROR(LabeledShape(AxisSizeMap{{Height, 4}}).into_groups_shape(2),
               "axis C does not exist.");
  EXPECT_PANIC(nchw.into_groups_shape(0),
               "attempt to calculate the remainder with a divisor of zero");

  EXPECT_EQ(grouped->into_implicit_groups_shape()->axis_size_map, nchw.axis_size_map);
  EXPECT_EQ(nchw.into_implicit_groups_shape(), nchw);
  LabeledShape odd(AxisSizeMap{{Group, 2}, {Batch, 1}, {Channel, 4}});
  EXPECT_ERROR(odd.into_implicit_groups_shape(),
               to_debug(odd) + " is not supported into_implicit_groups_shape");
}

TEST(LabeledShape, WindowOutputs) {
  LabeledShape in =
      LabeledShape(AxisSizeMap{{Batch, 1}, {Group, 1}, {Channel, 3}, {Height, 224}, {Width, 224}})
          .with_filter_hw_broadcasted(true);
  auto out = in.conv_output_shape({7, 7}, 64, {2, 2}, {3, 3, 3, 3}, {1, 1});
  ASSERT_TRUE(out);
  EXPECT_EQ(out->axis_size_map,
            (AxisSizeMap{{Batch, 1}, {Channel, 64}, {Height, 112}, {Width, 112}}));
  EXPECT_TRUE(out->filter_hw_broadcasted);
  auto t = LabeledShape::nchw(1, 2, 4, 4)
               .conv_transpose_output_shape({3, 3}, 5, {2, 2}, {1, 1, 1, 1}, {1, 1});
  EXPECT_EQ(t->axis_size_map, (AxisSizeMap{{Batch, 1}, {Channel, 5}, {Height, 7}, {Width, 7}}));
  EXPECT_ERROR(LabeledShape(AxisSizeMap{{Channel, 3}, {Width, 4}})
                   .conv_output_shape({1, 1}, 1, {1, 1}, {}, {1, 1}),
               "axis H does not exist.");
  EXPECT_PANIC(LabeledShape::nchw(1, 3, 2, 2).conv_output_shape({3, 3}, 1, {1, 1}, {}, {1, 1}),
               "input(2) >= kernel(3)");
  EXPECT_PANIC(LabeledShape::nchw(1, 3, 2, 2)
                   .conv_transpose_output_shape({1, 1}, 1, {1, 1}, {3, 0, 0, 0}, {1, 1}),
               "attempt to subtract with overflow");

  UnlabeledShape u({1, 3, 10, 9});
  std::vector<GeneralPadding> pads{{1, 1}, {0, 0}};
  EXPECT_EQ(u.conv_output_shape(U{3, 3}, 8, U{1, 2}, pads, U{1, 1}).sizes, (U{1, 8, 10, 4}));
  EXPECT_PANIC(UnlabeledShape({1}).conv_output_shape(U{}, 8, U{}, {}, U{}),
               "index out of bounds: the len is 1 but the index is 1");
  UnlabeledShape p({2, 3, 4});
  p.permute(U{2, 0, 1});
  EXPECT_EQ(p.sizes, (U{4, 2, 3}));
  EXPECT_PANIC(p.permute(U{0}),
               "assertion `left == right` failed: UnlabeledShape { sizes: [4, 2, 3] }: [0]");
}

TEST(LabeledShape, FromProjectionAndTaggedAxes) {
  AxisTag N = tag_label("N"), C = tag_label("C"), H = tag_label("H"), W = tag_label("W");
  Projection p{{AxisDesc(1, 24, N), AxisDesc(2, 12, C), AxisDesc(3, 4, H), AxisDesc(4, 1, W)}, 0};
  EXPECT_EQ(LabeledShape::from_projection(p)->axis_size_map,
            (AxisSizeMap{{Batch, 1}, {Channel, 2}, {Height, 3}, {Width, 4}}));
  Projection shifted = p;
  shifted.base = 5;
  EXPECT_ERROR(LabeledShape::from_projection(shifted),
               to_debug(TensorShape(StridedShape{p.axes, 5})) + " cannot be converted to " +
                   to_debug(TensorShape(*LabeledShape::from_projection(p))) +
                   " with given strides, offsets");
  Projection gapped = p;
  gapped.axes[3].stride = 2;
  EXPECT_TRUE(!LabeledShape::from_projection(gapped));
  EXPECT_PANIC(LabeledShape::from_projection(Projection{{AxisDesc(2, 1, tag_label("x"))}, 0}),
               "Invalid axis string: x");

  std::vector<AxisTagSize> axes{AxisTagSize(N, 1), AxisTagSize(tag_label_stride("Ho", 4), 2),
                                AxisTagSize(tag_label_stride("H", 1), 4)};
  EXPECT_EQ(LabeledShape::from_tagged_axes(axes)->axis_size_map,
            (AxisSizeMap{{Batch, 1}, {Height, 4}}));
  axes.emplace_back(tag_none(), 2);
  EXPECT_ERROR(LabeledShape::from_tagged_axes(axes), "Invalid axis string: ");
}

TEST(OriginalShape, FromShapes) {
  auto original = TaggedShape::try_from_shape(UnlabeledShape({2, 3}));
  ASSERT_TRUE(original);
  EXPECT_EQ(original->entries,
            (std::vector<AxisTagSize>{AxisTagSize(tag_label_stride("0", 1), 2),
                                      AxisTagSize(tag_label_stride("1", 1), 3)}));
  BufferShape buffer;
  EXPECT_ERROR(TaggedShape::try_from_shape(buffer),
               "cannot convert into OriginalShape from " + to_display(buffer));
  EXPECT_PANIC(TaggedShape::to_strided_shape(buffer),
               "cannot convert into OriginalShape from " + to_display(buffer));
  EXPECT_EQ(to_display(TaggedShape::to_strided_shape(UnlabeledShape({2, 3}))),
            "[0_1=(size: 2, stride: 3), 1_1=(size: 3, stride: 1)]\noffset: 0");
}

}  // namespace
}  // namespace npu
