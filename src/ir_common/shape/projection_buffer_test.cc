#include <gtest/gtest.h>

#include "ir_common/shape/tensor_shape.h"
#include "ir_common/testing.h"

namespace npu {
namespace {

using testing::L;
using testing::LS;

using enum Axis;
using U = std::vector<uint64_t>;
AxisTagSize E(AxisTag t, uint64_t size) {
  return AxisTagSize(std::move(t), size);
}
using testing::with_slices;

TEST(ProjectionShape, ValidationAndVolumes) {
  auto eight = with_slices(8);
  auto p = ProjectionShape::new_checked({AxisDesc(3, 1, L("a")), AxisDesc(2, 1, L("b"))},
                                        {AxisDesc(4, 1, L("c"))}, {AxisDesc(5, 1, L("d"))}, 8);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->aligned_volume(), 4u * 8 * 8);
  ProjectionShape no_tail = *p;
  no_tail.tail_shape.axes.clear();
  EXPECT_EQ(no_tail.aligned_volume(), 4u * 8 * 8);
  auto empty = ProjectionShape::new_checked({}, {}, {}, 8);
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error().cause()->display(), "invalid partitioning shape volume");
  ProjectionShape based = *p;
  based.partitioning_shape.base = 5;
  EXPECT_ERROR(based.validate(), "base must be 0");
  {
    auto one = with_slices(1);
    EXPECT_TRUE(ProjectionShape::new_checked({}, {}, {}, 8));
  }
  EXPECT_EQ(p->get_axis(p->ndim()), nullptr);
  EXPECT_PANIC(p->axis_at(AxisIndex(4)), "index out of bounds: the len is 4 but the index is 4");
  EXPECT_PANIC(p->axis_at_mut(AxisIndex(6)),
               "index out of bounds: the len is 4 but the index is 6");
  {
    ProjectionShape edited = *p;
    EXPECT_PANIC(edited.remove_axis(AxisIndex(5)),
                 "index out of bounds: the len is 4 but the index is 5");
  }
  EXPECT_EQ(p->axis_at(AxisIndex(3)).tag, L("d"));
  EXPECT_ERROR(
      p->position_of_tag(L("z")),
      "Label { inner: AxisTagLabel { inner: \"z\" } } does not exist in " + to_display(*p) + ".");
}

TEST(ProjectionShape, SliceStepSplitWindow) {
  ProjectionShape p{{{AxisDesc(2, 8, LS("H", 8))}, 0}, {{AxisDesc(8, 1, LS("H", 1))}, 0}, {}, 1};
  ProjectionShape a = p, b = p;
  a.slice_axis(1, 2, 4);
  b.slice_axis(1, 0, 4);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.in_slice_shape.axes[0].size, 4u);
  EXPECT_EQ(a.partitioning_shape.axes[0].tag, LS("H", 4));
  EXPECT_EQ(a.in_slice_shape.base, 0);
  EXPECT_PANIC(a.slice_axis(1, 4, 1), "assertion failed: begin < self.size()");

  ProjectionShape s{{}, {{AxisDesc(10, 1, L("H"))}, 0}, {}, 1};
  s.split_axis(0, 4);
  EXPECT_EQ(s.in_slice_shape.axes,
            (std::vector<AxisDesc>{AxisDesc(3, 4, L("H/o")), AxisDesc(4, 1, L("H/i"))}));
  s.step_axis(1, 3);
  EXPECT_EQ(s.in_slice_shape.axes[1], AxisDesc(2, 3, L("H/i")));
  s.sliding_window(0, 2);
  EXPECT_EQ(s.in_slice_shape.axes[0], AxisDesc(2, 4, L("H/o/f")));
  EXPECT_EQ(s.in_slice_shape.axes[1], AxisDesc(2, 4, L("H/o/w")));
  ProjectionShape untagged{{}, {{AxisDesc(4, 1, tag_none())}, 0}, {}, 1};
  EXPECT_PANIC(untagged.sliding_window(0, 2), "called `Option::unwrap()` on a `None` value");
}

TEST(ProjectionShape, AxisByTagTailsAndMerges) {
  ProjectionShape p{
      {{AxisDesc(2, 16, LS("H", 16))}, 0}, {{AxisDesc(16, 1, LS("H", 1))}, 0}, {}, 32};
  EXPECT_EQ(p.axis_by_tag(LS("H", 1))->tag, LS("H", 16));
  EXPECT_ERROR(p.axis_by_tag(LS("H", 2)), "inner axis tag should have stride 1(tag: H_2)");
  EXPECT_ERROR(
      p.axis_by_tag(LS("W", 1)),
      "shape should have outer axis at partitioning position (shape: " + to_display(p) + ")");
  EXPECT_ERROR(ProjectionShape{}.outer_in_slice_axis(),
               "in-slice shape should have at least one axis (shape: " +
                   to_display(ProjectionShape{}) + ")");

  ProjectionShape r{{},
                    {{AxisDesc(30, 1, L("a")), AxisDesc(64, 1, L("b"))}, 0},
                    {{AxisDesc(8, 1, L("t"))}, 0},
                    32};
  ASSERT_TRUE(r.reselect_tail_axis());
  EXPECT_EQ(r.tail_shape.axes, (std::vector<AxisDesc>{AxisDesc(64, 1, L("b"))}));
  EXPECT_EQ(r.in_slice_shape.axes,
            (std::vector<AxisDesc>{AxisDesc(8, 1, L("t")), AxisDesc(30, 1, L("a"))}));
  ProjectionShape two_tails{{}, {}, {{AxisDesc(2, 1, L("a")), AxisDesc(2, 1, L("b"))}, 0}, 4};
  EXPECT_ERROR(two_tails.reselect_tail_axis(),
               "TODO: tail shape with multiple axes(shape: " + to_display(two_tails) + ")");

  ProjectionShape m{{{AxisDesc(2, 100, L("p"))}, 0},
                    {},
                    {{AxisDesc(3, 5, tag_none()), AxisDesc(5, 1, tag_none())}, 0},
                    8};
  auto merged = m.merge_tail();
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->axes,
            (std::vector<AxisDesc>{AxisDesc(2, 100, L("p")), AxisDesc(16, 1, tag_none())}));
  m.tail_shape.axes[0].stride = 6;
  EXPECT_ERROR(m.merge_tail(), "cannot merge tail_shape into one");

  ProjectionShape u{{{AxisDesc(1, 1, L("x"))}, 0},
                    {{AxisDesc(1, 1, LS("y", 3)), AxisDesc(4, 1, L("z"))}, 0},
                    {},
                    1};
  TaggedShape keep({E(L("x"), 1)});
  ProjectionShape u1 = u;
  u1.remove_unit_axes(keep);
  EXPECT_EQ(u1.ndim(), 2u);
  ProjectionShape u2 = u;
  std::vector<AxisTag> tags{LS("y", 1)};
  u2.remove_unit_axes_by_tag(tags);
  EXPECT_EQ(u2.ndim(), 2u);
  EXPECT_EQ(u2.in_slice_shape.axes[0].tag, LS("y", 3));
}

TEST(ProjectionShape, Conversions) {
  auto eight = with_slices(8);
  Projection flat{{AxisDesc(3, 1, L("a")), AxisDesc(2, 1, L("b")), AxisDesc(16, 1, L("c")),
                   AxisDesc(8, 1, L("d"))},
                  0};
  auto p = ProjectionShape::from_projection(flat, 8, 1);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->partitioning_shape.axes.size(), 2u);
  EXPECT_EQ(p->in_slice_shape.axes.size(), 1u);
  EXPECT_EQ(p->tail_shape.axes.size(), 1u);
  Projection bad = flat;
  std::swap(bad.axes[0], bad.axes[1]);
  EXPECT_ERROR(ProjectionShape::from_projection(bad, 8, 1),
               "cannot find partitioning axis: " + to_display(bad));
  bad.base = 3;
  EXPECT_ERROR(ProjectionShape::from_projection(bad, 8, 1), "base must be 0");
  {
    auto one = with_slices(1);
    EXPECT_EQ(ProjectionShape::from_projection(flat, 8, 1)->partitioning_shape.axes.size(), 0u);
  }

  BufferShape buffer{{E(LS("H", 4), 2)}, {E(LS("W", 1), 8)}, {E(LS("H", 1), 4)}, 4};
  auto logical = ProjectionShape::logical_from_buffer_shape(buffer);
  ASSERT_TRUE(logical);
  EXPECT_EQ(logical->partitioning_shape.axes[0].stride, 4);
  EXPECT_EQ(logical->tail_shape.axes[0].stride, 1);
  EXPECT_EQ(logical->in_slice_shape.axes[0].stride, 8);
  BufferShape broken = buffer;
  broken.partitioning_shape[0].tag = LS("H", 8);
  EXPECT_ERROR(ProjectionShape::logical_from_buffer_shape(broken),
               "not supported shape conversion: " + to_display(broken));
  BufferShape unlabeled = buffer;
  unlabeled.tail_shape[0].tag = tag_none();
  EXPECT_ERROR(ProjectionShape::logical_from_buffer_shape(unlabeled), "all axis should be labeled");
  BufferShape chw{{}, {E(LS("C", 1), 16), E(LS("H", 1), 8)}, {E(LS("W", 1), 8)}, 1};
  auto strides = ProjectionShape::logical_from_buffer_shape(chw);
  EXPECT_EQ(strides->in_slice_shape.axes[0].stride, 1);
  EXPECT_EQ(strides->in_slice_shape.axes[1].stride, 16);
  EXPECT_EQ(strides->tail_shape.axes[0].stride, 128);

  auto to_lowered = [](std::vector<std::pair<const char*, uint64_t>> axes) {
    ProjectionShape s;
    for (size_t i = 0; i + 1 < axes.size(); ++i)
      (i < 3 ? s.partitioning_shape : s.in_slice_shape)
          .axes.emplace_back(axes[i].second, 1, L(axes[i].first));
    s.tail_shape.axes.emplace_back(axes.back().second, 1, L(axes.back().first));
    return s.to_lowered_activation();
  };
  auto la = to_lowered({{"N", 1}, {"H", 2}, {"C", 4}, {"H", 8}, {"C", 16}, {"W", 8}});
  ASSERT_TRUE(la);
  EXPECT_EQ(la->axis_size_map.axis_set(), nhocohcw_axes());
  EXPECT_ERROR(to_lowered({{"N", 1}, {"Ho", 2}, {"Ho", 4}, {"W", 8}}), "no outer of Ho");
  EXPECT_ERROR(ProjectionShape{}.to_lowered_activation(), "Tail shape must be 1D");
}

TEST(ProjectionShape, StridesAndTagsFromTheLogicalShape) {
  ProjectionShape p{{{AxisDesc(2, 0, LS("H", 4))}, 0},
                    {{AxisDesc(4, 0, LS("H", 1))}, 0},
                    {{AxisDesc(8, 0, LS("W", 1))}, 0},
                    8};
  TaggedShape original({E(L("H"), 8), E(L("W"), 8)});
  ASSERT_TRUE(p.restride_from_original(original));
  EXPECT_EQ(p.partitioning_shape.axes[0].stride, 32);
  EXPECT_EQ(p.in_slice_shape.axes[0].stride, 8);
  EXPECT_EQ(p.tail_shape.axes[0].stride, 1);
  ProjectionShape labels{{}, {{AxisDesc(4, 5, L("H"))}, 0}, {}, 8};
  ProjectionShape before = labels;
  ASSERT_TRUE(labels.restride_from_original(TaggedShape({E(LS("H", 1), 4)})));
  EXPECT_EQ(labels, before);
  EXPECT_ERROR(labels.restride_from_original(original), "output shape is not in canonical form");

  ProjectionShape s{{}, {{AxisDesc(16, 1, LS("H", 1))}, 0}, {}, 1};
  std::vector<AxisTagSize> entries{E(LS("H", 4), 2)};
  ASSERT_TRUE(s.split_to_tags(entries));
  EXPECT_EQ(s.in_slice_shape.axes,
            (std::vector<AxisDesc>{AxisDesc(2, 8, LS("H", 8)), AxisDesc(2, 4, LS("H", 4)),
                                   AxisDesc(4, 1, LS("H", 1))}));
  std::vector<AxisTagSize> labelled{E(L("H"), 2)};
  EXPECT_ERROR(s.split_to_tags(labelled), "AxisTag should be LabelStride");

  ProjectionShape r{{{AxisDesc(2, 32, L("H/o"))}, 0},
                    {{AxisDesc(4, 8, L("H/i"))}, 0},
                    {{AxisDesc(8, 1, L("W"))}, 0},
                    8};
  auto sorted = collect_sorted_axes(r);
  EXPECT_EQ(sorted, (std::vector<AxisTagSize>{E(L("H"), 8), E(L("W"), 8)}));
  r.retag_strides();
  EXPECT_EQ(r.partitioning_shape.axes[0].tag, LS("H", 4));
  EXPECT_EQ(r.in_slice_shape.axes[0].tag, LS("H", 1));
  EXPECT_EQ(r.tail_shape.axes[0].tag, LS("W", 1));

  ProjectionShape small = r;
  small.tail_shape.axes[0].size = 4;
  auto common = ProjectionShape::common_original_shape(r, small);
  EXPECT_EQ(common, (std::vector<AxisTagSize>{E(LS("H", 1), 8), E(LS("W", 1), 4)}));
  ProjectionShape other{{}, {}, {{AxisDesc(8, 1, LS("C", 1))}, 0}, 8};
  ProjectionShape one_label{{}, {}, {{AxisDesc(8, 1, LS("W", 1))}, 0}, 8};
  EXPECT_ERROR(ProjectionShape::common_original_shape(other, one_label), "invalid axis match");
}

TEST(ProjectionShape, AddressPatterns) {
  testing::ScopedConfig cfg([](config::Config& c) {
    c.num_slices = 2;
    c.size_sram_slice_address_space = 1000;
  });
  ProjectionShape a{{{AxisDesc(2, 0, LS("H", 4))}, 0},
                    {{AxisDesc(4, 0, LS("H", 1))}, 0},
                    {{AxisDesc(8, 0, LS("W", 1))}, 0},
                    8};
  std::vector<AxisTagSize> originals{E(L("H"), 8), E(L("W"), 8)};
  auto patterns = a.address_pattern(originals);
  ASSERT_EQ(patterns.size(), 2u);
  EXPECT_EQ(patterns[0], (AddressPattern{{1000, 8}, {4, 1}}));
  EXPECT_EQ(patterns[1], (AddressPattern{{1}, {1}}));
  ProjectionShape b = a;
  b.tail_shape.axes[0].stride = 99;  // stored strides play no part
  EXPECT_TRUE(ProjectionShape::same_layout(a, b, originals));
  std::swap(b.in_slice_shape.axes[0], b.tail_shape.axes[0]);
  EXPECT_FALSE(ProjectionShape::same_layout(a, b, originals));
}

TEST(BufferShape, VolumesAndText) {
  auto eight = with_slices(8);
  EXPECT_TRUE(BufferShape::new_checked({E(L("a"), 3), E(L("b"), 2)}, {}, {}, 0));
  auto bad = BufferShape::new_checked({E(L("a"), 3), E(L("b"), 3)}, {}, {}, 0);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().display_chain(),
            "partitioning_shape: [a=3, b=3], in_slice_shape: [], tail_shape: [], "
            "tail_shape_alignment: 0: "
            "invalid partitioning shape volume");
  EXPECT_ERROR(BufferShape::validate_partitioning_shape({}), "invalid partitioning shape volume");

  BufferShape t{{}, {}, {E(L("a"), 3), E(L("b"), 5)}, 4};
  EXPECT_EQ(t.tail_volume(), 15u);
  EXPECT_EQ(t.aligned_tail_shape_volume(), 16u);
  EXPECT_EQ(t.tail_padding(), 1u);
  EXPECT_EQ(t.has_tail_padding(), true);
  t.tail_shape_alignment = 0;
  EXPECT_EQ(t.aligned_tail_shape_volume(), 15u);
  EXPECT_EQ(t.tail_padding(), 0u);
  EXPECT_ERROR(t.has_tail_padding(), "tail_shape_alignment should not be 0");
  EXPECT_EQ((BufferShape{{}, {}, {}, 8}).aligned_tail_shape_volume(), 8u);

  BufferShape inner{{}, {E(L("a"), 1), E(L("b"), 1)}, {E(L("c"), 1), E(L("d"), 16)}, 1};
  EXPECT_EQ(inner.outermost_inner_axis()->tag, L("d"));
  BufferShape text{{E(L("p"), 8)}, {}, {E(LS("c", 1), 32)}, 32};
  EXPECT_EQ(to_display(text),
            "partitioning_shape: [p=8], in_slice_shape: [], tail_shape: [c_1=32], "
            "tail_shape_alignment: 32");
  ProjectionShape packed =
      BufferShape{{E(L("p"), 2)}, {E(L("s"), 3)}, {E(L("t"), 5)}, 8}.to_projection_shape();
  EXPECT_EQ(packed.strides(), (U{24, 8, 1}));
  EXPECT_EQ(TensorShape(BufferShape{{E(L("p"), 3)}, {E(L("s"), 3)}, {E(L("t"), 5)}, 8}).strides(),
            (U{15, 5, 1}));
  EXPECT_EQ(
      TensorShape(BufferShape{{E(L("p"), 3)}, {E(L("s"), 3)}, {E(L("t"), 5)}, 8}).array_view(),
      (ArrayLayout{{3, 3, 5}, {24, 8, 1}, 0}));

  BufferShape labels{{E(LS("H", 4), 2)}, {E(L("W"), 1), E(LS("H", 1), 4)}, {E(L("W"), 8)}, 8};
  auto groups = labels.axes_by_label();
  EXPECT_EQ(groups.at("H"), (std::vector<AxisTagSize>{E(LS("H", 4), 2), E(LS("H", 1), 4)}));
  EXPECT_EQ(groups.at("W").size(), 1u);
  EXPECT_EQ(labels.find_axis(LS("H", 1)), 2u);
  EXPECT_EQ(labels.find_axis(L("H")), std::nullopt);
}

TEST(BufferShape, Edits) {
  BufferShape s{{}, {}, {E(L("a"), 2), E(L("b"), 4), E(L("c"), 8)}, 32};
  ASSERT_TRUE(s.tail_alignment_split());
  EXPECT_EQ(to_display(s),
            "partitioning_shape: [], in_slice_shape: [a=2], tail_shape: [b=4, c=8], "
            "tail_shape_alignment: 32");
  ASSERT_TRUE(s.tail_alignment_split());
  EXPECT_EQ(s.tail_shape.size(), 2u);
  BufferShape whole{{}, {}, {E(L("a"), 2)}, 1};
  ASSERT_TRUE(whole.tail_alignment_split());
  EXPECT_TRUE(whole.tail_shape.empty());
  BufferShape zero{{}, {}, {E(L("a"), 2)}, 0};
  EXPECT_ERROR(zero.tail_alignment_split(), "tail_shape_alignment should not be 0");
  EXPECT_ERROR(zero.tail_is_single_run(), "tail_shape_alignment should not be 0");
  EXPECT_ERROR(zero.normalize(), "tail_shape_alignment should not be 0");

  EXPECT_EQ(
      (BufferShape{{}, {}, {E(L("a"), 2), E(L("b"), 4), E(L("c"), 8)}, 32}).tail_is_single_run(),
      false);
  EXPECT_EQ((BufferShape{{}, {}, {E(L("b"), 4), E(L("c"), 8)}, 32}).tail_is_single_run(), true);
  EXPECT_EQ((BufferShape{{}, {}, {E(L("b"), 3), E(L("c"), 5)}, 32}).tail_is_single_run(), true);
  EXPECT_EQ((BufferShape{{}, {}, {}, 32}).tail_is_single_run(), false);

  BufferShape w{{}, {}, {}, 2};
  w.widen_tail(4);
  EXPECT_EQ(w.tail_shape, (std::vector<AxisTagSize>{E(LS("last", 1), 4)}));
  EXPECT_EQ(w.tail_shape_alignment, 8u);
  BufferShape d{{}, {}, {E(L("a"), 6)}, 8};
  BufferShape rounded = d;
  ASSERT_TRUE(rounded.scale_down_tail(4, true));
  EXPECT_EQ(rounded.tail_shape[0].size, 2u);
  EXPECT_EQ(rounded.tail_shape_alignment, 2u);
  EXPECT_ERROR(d.scale_down_tail(4, false),
               "last_axis.size 6 should be multiple of scale factor 4");
  EXPECT_ERROR(d.scale_down_tail(0, false), "scale factor should be positive");
  EXPECT_ERROR(d.scale_down_tail(3, false),
               "tail_shape_alignment 8 should be multiple of scale factor 3");
  EXPECT_ERROR((BufferShape{{}, {}, {}, 8}).scale_down_tail(2, false),
               "tail shape axis should exist to scale down");
  EXPECT_EQ(d, (BufferShape{{}, {}, {E(L("a"), 6)}, 8}));

  BufferShape n{{}, {E(L("x"), 2)}, {E(L("x"), 3)}, 4};
  ASSERT_TRUE(n.normalize());
  EXPECT_EQ(n.in_slice_shape.size(), 1u);  // the padded tail is never merged
  BufferShape m{{}, {E(L("x"), 2)}, {E(L("x"), 4)}, 4};
  ASSERT_TRUE(m.normalize());
  EXPECT_EQ(m.tail_shape, (std::vector<AxisTagSize>{E(L("x"), 8)}));
  EXPECT_TRUE(m.in_slice_shape.empty());

  BufferShape sp{{E(L("p"), 8)}, {E(L("h"), 4)}, {}, 1};
  EXPECT_ERROR(sp.split_axis_by_tag(L("z"), 2),
               "unknown axis(shape: " + to_display(sp) + ", tag: z)");
  EXPECT_ERROR(sp.split_axis_by_tag(L("h"), 3),
               "split (axis_index: 0, inner_size: 3) is not valid on shape(TaggedShape([h=4]))");
  ASSERT_TRUE(sp.split_axis_by_tag(L("h"), 2));
  EXPECT_EQ(sp.in_slice_shape.size(), 2u);
  sp.remove_axis(AxisIndex(0));
  EXPECT_TRUE(sp.partitioning_shape.empty());
  EXPECT_PANIC(sp.remove_axis(AxisIndex(2)),
               "index out of bounds: the len is 2 but the index is 2");
  sp.move_in_slice_to_tail(1);
  EXPECT_EQ(sp.tail_shape.size(), 1u);
  EXPECT_PANIC(sp.move_tail_to_in_slice(2), "range end index 2 out of range for slice of length 1");

  BufferShape words{{}, {}, {E(L("h"), 4), E(L("c"), 64)}, 64};
  ASSERT_TRUE(words.split_tail_to_words(32));
  EXPECT_EQ(to_display(words),
            "partitioning_shape: [], in_slice_shape: [h=4], tail_shape: [c=64], "
            "tail_shape_alignment: 32");
  BufferShape kept{{}, {}, {E(L("h"), 4), E(L("c"), 8)}, 8};
  ASSERT_TRUE(kept.split_tail_to_words(32));
  EXPECT_EQ(kept.tail_shape.size(), 2u);
  EXPECT_EQ(kept.tail_shape_alignment, 32u);
}

TEST(BufferStridedShape, ViewsAndSpans) {
  BufferStridedShape s{{{}, 0}, {{AxisDesc(4, 3, L("a"))}, 10}, {{}, 0}, 1};
  EXPECT_EQ(s.memory_span(), 20u);
  s.in_slice_shape.axes.emplace_back(0, 1, L("b"));
  EXPECT_EQ(s.memory_span(), 0u);
  BufferStridedShape v{{{AxisDesc(2, 100, L("p"))}, 0},
                       {{AxisDesc(3, 4, L("s"))}, 12},
                       {{AxisDesc(4, 1, L("t"))}, 0},
                       4};
  EXPECT_EQ(v.array_view(), (ArrayLayout{{2, 3, 4}, {100, 4, 1}, 12}));
  EXPECT_EQ(v.axis(AxisIndex(2)).tag, L("t"));
  v.tail_shape.base = 1;
  EXPECT_PANIC(v.array_view(), "assertion `left == right` failed\n  left: 1\n right: 0");
  v.set_offset(7);
  EXPECT_EQ(v.in_slice_shape.base, 7);
}

}  // namespace
}  // namespace npu
