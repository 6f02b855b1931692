#include "ir_common/shape/tensor_shape.h"

#include <gtest/gtest.h>

#include "ir_common/testing.h"
#include "utils/core/stored.h"

namespace npu {
namespace {

using testing::L;
using testing::LS;

using enum Axis;
using U = std::vector<uint64_t>;

LoweredActivationShape lowered(AxisSizeMap map, uint64_t partition_ndim, uint64_t alignment) {
  LoweredActivationShape s;
  s.axis_size_map = std::move(map);
  s.partition_ndim = partition_ndim;
  s.last_dim_alignment = alignment;
  return s;
}

// One value of every kind, in stored order.
std::vector<TensorShape> one_of_each() {
  LoweredFilterShape filter;
  filter.axis_size_map = AxisSizeMap{{HeightOuter, 4}, {GroupOuter, 1},  {ChannelOuter, 4},
                                     {BatchOuter, 2},  {WidthOuter, 36}, {Width, 32}};
  filter.filter_layout = FilterLayout::ChannelPartitioned;
  filter.reg_slices = 2;
  filter.reg_slice_out_slices = 4;
  filter.reg_slice_out_slice_batch = 8;
  filter.dpe_slice_channel_outer = 1;
  filter.dpe_slice_channel_inner = 16;
  filter.dpe_slice_height = 3;
  filter.dpe_slice_width = 3;
  filter.original_groups = 1;
  LoweredBiasShape bias;
  bias.axis_size_map = AxisSizeMap{{HeightOuter, 4}, {GroupOuter, 1}, {WidthOuter, 4},
                                   {Width, 16},      {Height, 1},     {Channel, 1}};
  LoweredTableShape table;
  table.axis_size_map = AxisSizeMap{{BatchOuter, 8}, {WidthOuter, 8}, {Height, 1}, {Width, 32}};
  ProjectionShape projection{{{AxisDesc(8, 64, LS("C", 8))}, 0},
                             {{AxisDesc(4, 16, LS("H", 1))}, 0},
                             {{AxisDesc(5, 1, LS("C", 1))}, 0},
                             8};
  BufferShape buffer{{AxisTagSize(L("p"), 8)}, {}, {AxisTagSize(LS("c", 1), 32)}, 32};
  BufferStridedShape buffer_strided{{{AxisDesc(8, 100, L("p"))}, 0},
                                    {{AxisDesc(4, 10, L("h"))}, 12},
                                    {{AxisDesc(2, 1, L("c"))}, 0},
                                    2};
  return {
      LabeledShape::nchw(1, 3, 8, 8),
      lowered({{Batch, 1},
               {HeightOuter, 2},
               {ChannelOuter, 4},
               {Height, 8},
               {Channel, 16},
               {Width, 32}},
              3, 32),
      filter,
      bias,
      table,
      UnlabeledShape({2, 3}),
      DynamicShape{Determined{{2, 3}}},
      projection,
      buffer,
      TaggedShape({AxisTagSize(L("N"), 1), AxisTagSize(L("C"), 3)}),
      StridedShape{{AxisDesc(2, 3, LS("0", 1)), AxisDesc(3, 1, LS("1", 1))}, 0},
      WrappedScalarShape{},
      buffer_strided,
  };
}

// The table lists the variant's kinds, and a kind's position is its stored
// number: the order is part of the stored form and never changes.
static_assert(std::variant_size_v<ShapeKind> == kShapeKindCount);

TEST(TensorShape, KindTableInStoredOrder) {
  const std::string_view names[] = {
      "LabeledShape",       "LoweredActivationShape", "LoweredFilterShape",
      "LoweredBiasShape",   "LoweredTableShape",      "UnlabeledShape",
      "DynamicShape",       "ProjectionShape",        "BufferShape",
      "TaggedShape",        "StridedShape",           "WrappedScalarShape",
      "BufferStridedShape",
  };
  // Per kind: rounded to the DRAM granule, convertible into an OriginalShape.
  const std::pair<bool, bool> properties[] = {
      {false, true}, {true, false},  {true, false}, {true, false}, {true, false},
      {true, true},  {true, false},  {true, false}, {true, false}, {false, true},
      {false, true}, {false, false}, {true, false},
  };
  ASSERT_EQ(std::size(names), kShapeKindCount);
  auto shapes = one_of_each();
  for (size_t i = 0; i < kShapeKindCount; ++i) {
    const TensorShape& s = shapes[i];
    EXPECT_EQ(kShapeKinds[i].name, names[i]);
    EXPECT_EQ(s.kind_name(), names[i]);
    // The dispatch reaches the record of the kind held.
    EXPECT_EQ(s.visit([](const AnyShapeKind auto& k) { return shape_kind_index<decltype(k)>; }), i);
    // Exactly the kind's own test holds.
#define NPU_SHAPE_KIND(R, stem, ...) EXPECT_EQ(s.is_##stem(), shape_kind_index<R> == i) << #R;
#include "ir_common/shape/shape_kinds.def"
#undef NPU_SHAPE_KIND
    EXPECT_EQ(s.needs_tensor_alignment(), properties[i].first) << names[i];
    EXPECT_EQ(TaggedShape::try_from_shape(s).has_value(), properties[i].second) << names[i];
  }
  EXPECT_ERROR(TaggedShape::try_from_shape(shapes[7]),
               "cannot convert into OriginalShape from " + to_display(shapes[7]));
}

TEST(TensorShape, EveryKindStoresAndReadsBack) {
  auto shapes = one_of_each();
  ASSERT_EQ(shapes.size(), 13u);
  for (size_t i = 0; i < shapes.size(); ++i) {
    EXPECT_EQ(shapes[i].kind.index(), i);
    auto bytes = stored::encode(shapes[i]);
    EXPECT_EQ(bytes[0], i);
    EXPECT_EQ(stored::decode<TensorShape>(bytes), shapes[i]) << shapes[i].kind_name();
  }
  EXPECT_EQ(stored::encode(TensorShape(WrappedScalarShape{})), (std::vector<uint8_t>{11, 0, 0, 0}));
  EXPECT_EQ(stored::encode(TensorShape(DynamicShape{Undetermined{3}})),
            (std::vector<uint8_t>{6, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}));
  std::vector<uint8_t> bad{13, 0, 0, 0};
  EXPECT_ERROR(stored::decode<TensorShape>(bad),
               "invalid value: integer `13`, expected variant index 0 <= i < 13");
  std::vector<uint8_t> truncated = stored::encode(shapes[0]);
  truncated.resize(10);
  EXPECT_ERROR(stored::decode<TensorShape>(truncated), "io error: unexpected end of file");
  // Shapes of different kinds never compare equal.
  EXPECT_NE(TensorShape(UnlabeledShape({2, 3})), TensorShape(DynamicShape{Determined{{2, 3}}}));
  EXPECT_EQ(TensorShape(), TensorShape(LabeledShape()));
}

TEST(TensorShape, TextForms) {
  auto shapes = one_of_each();
  const char* displays[] = {
      "[1x3x8x8] NxCxHxW",
      "A_[1x2x4x8x16x32] NxHoxCoxHxCxW(32)",
      "F_[4x1x4x2x36x32] HoxGoxCoxNoxWoxW\n[1x4x2x4x8x16x3x3] GoxCoxWoxNoxNxCxHxW\nreg_slices: 2",
      "B_[4x1x4x16x1x1] HoxGoxWoxWxHxC",
      "B_[8x8x1x32] NoxWoxHxW",
      "[2, 3]",
      "[2, 3] (dynamic)",
      "base: 0, [C_8=8:64]\nbase: 0, [H_1=4:16]\nbase: 0, [C_1=5:1]\ntail_shape_alignment: 8",
      "partitioning_shape: [p=8], in_slice_shape: [], tail_shape: [c_1=32], "
      "tail_shape_alignment: 32",
      "[N=1, C=3]",
      "[0_1=(size: 2, stride: 3), 1_1=(size: 3, stride: 1)]\noffset: 0",
      "WrappedScalarShape",
      "BufferStridedShape\nbase: 0, [p=8:100]\nbase: 12, [h=4:10]\nbase: 0, [c=2:1]\n"
      "tail_shape_alignment: 2",
  };
  for (size_t i = 0; i < shapes.size(); ++i) EXPECT_EQ(to_display(shapes[i]), displays[i]);

  EXPECT_EQ(to_debug(shapes[0]),
            "LabeledShape { inner: LabeledShape { axis_size_map: AxisSizeMap { inner: {Batch: 1, "
            "Channel: 3, Height: 8, Width: 8} }, filter_hw_broadcasted: false, "
            "filter_diag_broadcasted: false } }");
  EXPECT_EQ(to_debug(shapes[5]), "UnlabeledShape { inner: UnlabeledShape { sizes: [2, 3] } }");
  EXPECT_EQ(to_debug(shapes[6]), "DynamicShape { inner: Determined { sizes: [2, 3] } }");
  EXPECT_EQ(to_debug(shapes[9]), "TaggedShape { inner: TaggedShape([N=1, C=3]) }");
  EXPECT_EQ(to_debug(shapes[11]), "WrappedScalarShape");
  EXPECT_EQ(to_debug(shapes[10]),
            "StridedShape { inner: StridedShape { axes: [AxisDesc { size: 2, stride: 3, tag: "
            "LabelStride { label: AxisTagLabel { inner: \"0\" }, stride: 1 } }, AxisDesc { size: "
            "3, stride: 1, tag: LabelStride { label: AxisTagLabel { inner: \"1\" }, stride: 1 } "
            "}], offset: 0 } }");
  EXPECT_EQ(to_display(TensorShape(DynamicShape{Undetermined{2}})), "[?, ?] (dynamic)");
  EXPECT_EQ(to_display(TensorShape(DynamicShape{Undetermined{0}})), "[] (dynamic)");
  for (const auto& s : shapes)
    EXPECT_EQ(to_debug(s).substr(0, s.kind_name().size()), s.kind_name());
}

TEST(TensorShape, Coercions) {
  auto shapes = one_of_each();
  const TensorShape& unlabeled = shapes[5];
  EXPECT_ERROR(unlabeled.as_labeled(), "tensor shape([2, 3]) should be a labeled shape.");
  EXPECT_ERROR(unlabeled.as_lowered_activation(),
               "tensor shape([2, 3]) should be a lowered activation.");
  EXPECT_ERROR(unlabeled.as_lowered_filter(), "tensor shape([2, 3]) should be a lowered filter.");
  EXPECT_ERROR(unlabeled.as_lowered_bias(), "tensor shape([2, 3]) should be a lowered bias.");
  EXPECT_ERROR(unlabeled.as_lowered_table(), "tensor shape([2, 3]) should be a lowered table.");
  EXPECT_ERROR(unlabeled.as_projection(), "tensor shape([2, 3]) should be a projection.");
  EXPECT_ERROR(unlabeled.as_strided(), "tensor shape([2, 3]) should be a strided.");
  EXPECT_ERROR(unlabeled.as_buffer_shape(), "tensor shape([2, 3]) should be a buffer shape.");
  EXPECT_ERROR(unlabeled.as_tagged(), "tensor shape([2, 3]) should be a tagged shape.");
  EXPECT_ERROR(unlabeled.as_buffer_strided(),
               "tensor shape([2, 3]) should be a buffer strided shape.");
  EXPECT_ERROR(shapes[6].as_unlabeled(), "DynamicShape does not support as_unlabeled");
  EXPECT_ERROR(shapes[0].as_unlabeled(),
               "tensor shape([1x3x8x8] NxCxHxW) should be an unlabeled shape.");
  EXPECT_TRUE(shapes[2].as_lowered_filter());
  EXPECT_ERROR(TensorShape(shapes[4]).into_labeled(),
               "tensor shape(B_[8x8x1x32] NoxWoxHxW) should be a labeled shape.");
  EXPECT_EQ(*TensorShape(shapes[0]).into_labeled(), LabeledShape::nchw(1, 3, 8, 8));

  EXPECT_TRUE(shapes[0].is_rank4_labeled());
  EXPECT_FALSE(TensorShape(LabeledShape::from_dims(U{1, 2, 3})).is_rank4_labeled());
  EXPECT_FALSE(shapes[1].is_rank4_labeled());
  EXPECT_TRUE(shapes[7].is_projection());
  EXPECT_TRUE(shapes[11].is_wrapped_scalar());

  EXPECT_EQ(TensorShape(LabeledShape()).to_tagged(), TaggedShape());
  U twelve(12, 2);
  auto tagged = TensorShape(UnlabeledShape(twelve)).to_tagged();
  ASSERT_TRUE(tagged);
  EXPECT_EQ(tagged->entries[11], AxisTagSize(LS("11", 1), 2));
  EXPECT_ERROR(shapes[12].to_tagged(), "tensor shape(" + to_display(shapes[12]) +
                                           ") can not be converted into tagged shape.");
  EXPECT_EQ(*shapes[7].to_tagged(),
            TaggedShape({AxisTagSize(LS("C", 8), 8), AxisTagSize(LS("H", 1), 4),
                         AxisTagSize(LS("C", 1), 5)}));
}

TEST(TensorShape, SizesVolumesAndStrides) {
  TensorShape la = lowered(
      {{Batch, 1}, {HeightOuter, 1}, {ChannelOuter, 1}, {Height, 4}, {Channel, 3}, {Width, 5}}, 1,
      8);
  // The lowered activation N H C W of the edge case, its partition axes folded to one.
  la = lowered({{Batch, 1}, {Height, 4}, {Channel, 3}, {Width, 5}}, 1, 8);
  EXPECT_EQ(la.sizes(), (U{1, 4, 3, 8}));
  EXPECT_EQ(la.unaligned_sizes(), (U{1, 4, 3, 5}));
  EXPECT_EQ(la.volume(), 60u);
  EXPECT_EQ(la.aligned_volume(), 96u);
  EXPECT_EQ(la.slice_volume(), 96u);
  EXPECT_EQ(la.index(3), 5u);
  EXPECT_EQ(la.size_at(3), 8u);
  EXPECT_EQ(la.size_from_innermost(0), 8u);
  EXPECT_EQ(la.strides(), (U{96, 24, 8, 1}));
  EXPECT_EQ(la.array_view(), (ArrayLayout{{1, 4, 3, 5}, {96, 24, 8, 1}, 0}));
  EXPECT_EQ(lowered({{Batch, 1}, {Height, 4}}, 2, 8).slice_volume(), 1u);
  EXPECT_EQ(lowered({{Batch, 1}, {Height, 4}}, 0, 8).slice_volume(), 8u);
  EXPECT_EQ(TensorShape(lowered({{Batch, 1}, {Channel, 3}, {Width, 5}}, 1, 8)).array_view(),
            (ArrayLayout{{1, 3, 5}, {24, 8, 1}, 0}));

  TensorShape empty = UnlabeledShape();
  EXPECT_EQ(empty.ndim(), 0u);
  EXPECT_EQ(empty.volume(), 1u);
  EXPECT_TRUE(empty.strides().empty());

  TensorShape scalar = WrappedScalarShape{};
  EXPECT_EQ(scalar.ndim(), 0u);
  EXPECT_EQ(scalar.volume(), 1u);
  EXPECT_EQ(scalar.aligned_volume(), 1u);
  EXPECT_EQ(scalar.array_view(), ArrayLayout());
  EXPECT_PANIC(scalar.index(0), "WrappedScalarShape does not support index");
  EXPECT_PANIC(scalar.index_mut(0), "WrappedScalarShape does not support index_mut");
  EXPECT_ERROR(scalar.size_at_mut(0), "cannot access wrapped scalar shape by index");

  TensorShape undetermined = DynamicShape{Undetermined{3}};
  EXPECT_EQ(undetermined.ndim(), 3u);
  EXPECT_PANIC(undetermined.sizes(), "Undetermined DynamicShape does not have sizes.");
  EXPECT_PANIC(undetermined.volume(), "Undetermined DynamicShape does not have sizes.");
  EXPECT_PANIC(undetermined.index(0), "DynamicShape does not support index");
  EXPECT_ERROR(undetermined.size_at_mut(0), "cannot access undetermined dynamic shape by index");

  auto shapes = one_of_each();
  const TensorShape& bs = shapes[12];
  EXPECT_EQ(bs.ndim(), 3u);
  EXPECT_EQ(bs.unaligned_sizes(), (U{8, 4, 2}));
  EXPECT_EQ(bs.volume(), 64u);
  EXPECT_PANIC(bs.sizes(), "not implemented: sizes of BufferStridedShape");
  EXPECT_EQ(bs.array_view(), (ArrayLayout{{8, 4, 2}, {100, 10, 1}, 12}));

  TensorShape two_three = UnlabeledShape({2, 3});
  EXPECT_EQ(two_three.sizes_with_ndim(4), (U{2, 3, 1, 1}));
  EXPECT_PANIC(two_three.sizes_with_ndim(1), "assertion failed: self.ndim() <= ndim");
  EXPECT_ERROR(two_three.size_at_mut(2), "2 out of range");
  EXPECT_ERROR(shapes[0].size_at_mut(4), "Index#4 does not exist in [1x3x8x8] NxCxHxW.");

  // The packed layout of a projection, not the strides it stores.
  const TensorShape& p = shapes[7];
  EXPECT_EQ(p.aligned_volume(), 8u * 4 * 8);
  EXPECT_EQ(p.slice_volume(), 32u);
  EXPECT_EQ(p.strides(), (U{32, 8, 1}));
  EXPECT_EQ(p.array_view(), (ArrayLayout{{8, 4, 5}, {32, 8, 1}, 0}));
  EXPECT_EQ(p.partitioning_ndim(), 1u);
  EXPECT_ERROR(p.aligned_stride_shape(), "ProjectionShape does not support aligned stride shape.");
  EXPECT_ERROR(
      shapes[10].aligned_stride_shape(),
      "StridedShape does not support alinged stride shape for now. Consider to support this.");
  EXPECT_EQ(shapes[0].aligned_stride_shape(), (ArrayLayout{{1, 3, 8, 8}, {}, 0}));
  EXPECT_PANIC(shapes[0].partitioning_ndim(), "not implemented: partitioning_ndim");

  TensorShape negative = StridedShape{{AxisDesc(2, -1, tag_none())}, 4};
  EXPECT_PANIC(negative.strides(), "Only supports stride >= 0, but got -1");
  EXPECT_EQ(shapes[10].aligned_volume(), 6u);
}

TEST(TensorShape, Rank4Labeled) {
  auto eight = testing::with_slices(8);
  const std::pair<U, U> cases[] = {
      {{2, 3}, {2, 3, 1, 1}},
      {{3, 5}, {1, 1, 3, 5}},
      {{16, 5}, {1, 1, 16, 5}},
      {{2, 3, 4, 5, 6}, {2, 1, 1, 360}},
  };
  for (const auto& [sizes, expected] : cases)
    EXPECT_EQ(TensorShape(UnlabeledShape(sizes)).to_rank4_labeled(),
              LabeledShape::from_dims(expected));
  EXPECT_PANIC(TensorShape(UnlabeledShape()).to_rank4_labeled(),
               "index out of bounds: the len is 0 but the index is 0");
}

TEST(TensorShape, AxesByLetterAndTag) {
  TensorShape nchw = LabeledShape::nchw(1, 3, 8, 8);
  TensorShape ncw = LabeledShape(AxisSizeMap{{Batch, 1}, {Channel, 3}, {Width, 8}});
  EXPECT_ERROR(ncw.axis_size(Height), "Height does not exist in [1x3x8] NxCxW.");
  EXPECT_PANIC(ncw.index_by_axis(Height), "there is no `H` in [1x3x8] NxCxW");
  EXPECT_ERROR(ncw.axis_size_mut(Height), "Height does not exist.");
  EXPECT_EQ(nchw.axis_index(Height), AxisIndex(2));
  EXPECT_EQ(nchw.innermost_axis(), Width);
  EXPECT_PANIC(TensorShape(UnlabeledShape({1})).axis_size(Height),
               "AxisSizeMap cannot be retreived");
  EXPECT_ERROR(TensorShape(UnlabeledShape({1})).to_axis_map(), "AxisSizeMap cannot be retreived");

  TensorShape strided = StridedShape{
      {AxisDesc(1, 12, L("N")), AxisDesc(3, 4, LS("C", 4)), AxisDesc(4, 1, L("W"))}, 0};
  EXPECT_EQ(strided.axis_size(Batch), 1u);
  EXPECT_EQ(strided.axis_size(Width), 4u);
  EXPECT_TRUE(!strided.axis_size(Channel));
  EXPECT_EQ(strided.index_by_axis(Channel), 3u);
  EXPECT_EQ(strided.to_axis_map(), (AxisMap{Batch, Channel, Width}));
  TensorShape untagged = StridedShape{{AxisDesc(2, 1, tag_none())}, 0};
  EXPECT_PANIC(untagged.to_axis_map(), "Invalid axis string: ");
  EXPECT_ERROR(untagged.position_of_tag(tag_none()), "Invalid axis string: ");
  EXPECT_ERROR(TensorShape(UnlabeledShape({2})).position_of_tag(L("a")),
               "indexing by tag not allowed for [2]");
  auto shapes = one_of_each();
  EXPECT_EQ(shapes[7].position_of_tag(LS("C", 1)), 2u);
  EXPECT_ERROR(shapes[9].position_of_tag(L("H")), "H does not exist in [N=1, C=3]");
  EXPECT_EQ(nchw.position_of_tag(L("C")), 1u);

  EXPECT_ERROR(nchw.set_base_offset(3), "set_base_offset only works for StridedShape");
  EXPECT_ERROR(nchw.set_tail_shape_alignment(3),
               "Given shape(" + to_debug(nchw) + ") does not have tail shape alignment.");
  TensorShape la = shapes[1];
  ASSERT_TRUE(la.set_tail_shape_alignment(64));
  EXPECT_EQ(la.sizes().back(), 64u);
}

TEST(TensorShape, SliceAxes) {
  auto eight = testing::with_slices(8);
  struct Case {
    U sizes;
    std::optional<size_t> outermost, major;
    std::vector<size_t> in_slice;
  };
  const Case cases[] = {
      {{1, 8, 1, 16, 4}, 2, 3, {3, 4}},
      {{8, 3, 4, 4}, 1, 1, {1, 2, 3}},
      {{3, 4, 4}, std::nullopt, std::nullopt, {}},
      {{2, 2, 2, 5}, 3, 3, {3}},
  };
  for (const Case& c : cases) {
    TensorShape s = UnlabeledShape(c.sizes);
    auto o = s.slice_outermost_axis();
    auto m = s.slice_major_axis();
    EXPECT_EQ(o ? std::optional(*o) : std::nullopt, c.outermost) << to_display(s);
    EXPECT_EQ(m ? std::optional(*m) : std::nullopt, c.major) << to_display(s);
    EXPECT_EQ(s.in_slice_axis_positions(), c.in_slice) << to_display(s);
  }
  EXPECT_ERROR(TensorShape(UnlabeledShape({3, 4, 4})).slice_outermost_axis(),
               "cannot find slice_outermost_axis in [3, 4, 4]");
  EXPECT_ERROR(TensorShape(UnlabeledShape({3, 4, 4})).slice_major_axis(),
               "cannot find slice_major_axis in [3, 4, 4]");
  TensorShape la = lowered({{Batch, 3}, {HeightOuter, 5}, {ChannelOuter, 7}, {Height, 1}}, 3, 8);
  EXPECT_EQ(la.slice_outermost_axis(), 3u);
}

TEST(TensorShape, ValidateLowering) {
  auto four = testing::with_slices(4);
  TensorShape source = LabeledShape::nchw(1, 3, 8, 8);
  auto target = [](uint64_t n, uint64_t ho, uint64_t h) {
    return TensorShape(lowered(
        {{Batch, n}, {HeightOuter, ho}, {ChannelOuter, 2}, {Height, h}, {Channel, 2}, {Width, 8}},
        3, 8));
  };
  EXPECT_TRUE(source.validate_lowering(target(1, 2, 4)));
  EXPECT_ERROR(source.validate_lowering(target(2, 2, 4)), "target batch: 2 ==  orig batch: 1");
  EXPECT_ERROR(source.validate_lowering(target(1, 2, 2)), "target h: 4 >= h: 8");
  EXPECT_ERROR(TensorShape(TaggedShape()).validate_lowering(target(1, 2, 4)),
               "cannot lower unlabeled tensor into LoweredActivationShape");
  EXPECT_ERROR(
      target(1, 2, 4).validate_lowering(source),
      "original shape(A_[1x2x2x4x2x8] NxHoxCoxHxCxW(8)) is not suitable shape for lowering.");
  EXPECT_ERROR(source.validate_lowering(source),
               "unsupported lowering target shape: [1x3x8x8] NxCxHxW");

  ProjectionShape p{{{AxisDesc(4, 64, LS("C", 1))}, 0},
                    {{AxisDesc(8, 8, LS("H", 1))}, 0},
                    {{AxisDesc(8, 1, LS("W", 1))}, 0},
                    8};
  TensorShape tagged = TaggedShape({AxisTagSize(LS("C", 1), 3), AxisTagSize(LS("H", 1), 8),
                                    AxisTagSize(LS("W", 1), 8), AxisTagSize(LS("N", 1), 1)});
  EXPECT_TRUE(tagged.validate_lowering(p));
  TensorShape wide = TaggedShape({AxisTagSize(LS("C", 1), 5), AxisTagSize(LS("Z", 1), 0)});
  EXPECT_ERROR(wide.validate_lowering(p),
               "lowered shape(TaggedShape([C_1=4, H_1=8, W_1=8])) should cover original "
               "shape(TaggedShape([C_1=5, Z_1=0]))");
}

}  // namespace
}  // namespace npu
