#include <gtest/gtest.h>

#include "ir_common/shape/labeled_shape.h"
#include "ir_common/shape/strided_shape.h"
#include "ir_common/shape/tagged_shape.h"
#include "ir_common/testing.h"

namespace npu {
namespace {

using testing::L;
using testing::LS;

using U = std::vector<uint64_t>;

TaggedShape sized(U sizes) {
  TaggedShape t;
  for (uint64_t s : sizes) t.entries.emplace_back(tag_none(), s);
  return t;
}

U sizes_of(const TaggedShape& t) {
  U out;
  for (const auto& e : t.entries) out.push_back(e.size);
  return out;
}

TEST(TaggedShape, SplitsMergesAndSearches) {
  EXPECT_EQ(TaggedShape().volume(), 1u);
  TaggedShape t({AxisTagSize(L("N"), 1), AxisTagSize(L("C"), 8)});
  EXPECT_EQ(to_debug(t), "TaggedShape([N=1, C=8])");
  EXPECT_ERROR(
      t.split(1, 3),
      "split (axis_index: 1, inner_size: 3) is not valid on shape(TaggedShape([N=1, C=8]))");
  EXPECT_ERROR(
      t.split_axis(AxisSelector::last(), 3),
      "split (axis_index: Last, inner_size: 3) is not valid on shape(TaggedShape([N=1, C=8]))");
  ASSERT_TRUE(t.split(1, 2));
  EXPECT_EQ(to_display(t), "[N=1, C/o=4, C/i=2]");
  EXPECT_ERROR(t.remove_tag(L("H")), "invalid index");
  ASSERT_TRUE(t.remove_tag(L("N")));
  t.merge_range(1, 1, L("x"));
  EXPECT_EQ(to_display(t), "[C/o=4, x=1, C/i=2]");
  std::vector<AxisTagSize> pattern{AxisTagSize(L("x"), 1), AxisTagSize(L("C/i"), 2)};
  t.merge_run(pattern, L("y"));
  EXPECT_EQ(to_display(t), "[C/o=4, y=2]");
  EXPECT_PANIC(t.merge_range(1, 3, L("z")), "range end index 3 out of range for slice of length 2");
  EXPECT_EQ(t.position(AxisSelector::last()), 1u);
  EXPECT_EQ(TaggedShape().position(AxisSelector::last()), std::nullopt);
  EXPECT_EQ(t.position(AxisSelector::after_last()), 2u);
  EXPECT_EQ(t.position(AxisSelector::last_index(0)), 1u);
  EXPECT_EQ(t.find_tag(L("y"))->size, 2u);
  EXPECT_EQ(t.pretty(), "+-----+---+\n| C/o | y |\n+-----+---+\n| 4   | 2 |\n+-----+---+\n");
}

TEST(TaggedShape, SplitByAlignment) {
  TaggedShape a = sized({4, 6, 8});
  EXPECT_EQ(a.split_by_alignment(16), 2u);
  EXPECT_EQ(sizes_of(a), (U{4, 3, 2, 8}));
  TaggedShape b = sized({4, 5, 8});
  EXPECT_ERROR(b.split_by_alignment(16), "can't perform split_by_alignment");
  EXPECT_EQ(sizes_of(b), (U{4, 5, 8}));
  TaggedShape c = sized({4, 8});
  EXPECT_EQ(c.split_by_alignment(8), 1u);
  EXPECT_ERROR(TaggedShape().split_by_alignment(8), "can't find axis aligned to 8");
  EXPECT_ERROR(sized({3, 5}).split_by_alignment(4), "can't find axis aligned to 4");
}

TEST(TaggedShape, NormalizeCoalesceAndStrides) {
  TaggedShape n({AxisTagSize(L("N"), 2), AxisTagSize(L("N"), 3), AxisTagSize(L("H/o"), 4),
                 AxisTagSize(L("H/i"), 2), AxisTagSize(LS("H", 2), 4), AxisTagSize(LS("H", 1), 2),
                 AxisTagSize(LS("W", 4), 4), AxisTagSize(LS("W", 1), 2)});
  n.normalize();
  EXPECT_EQ(to_display(n), "[N=6, H/o=4, H/i=2, H_1=8, W_4=4, W_1=2]");
  TaggedShape u({AxisTagSize(tag_none(), 2), AxisTagSize(tag_none(), 3), AxisTagSize(L("a"), 4),
                 AxisTagSize(tag_none(), 5)});
  EXPECT_EQ(to_display(u.coalesce_untagged()), "[None=6, a=4, None=5]");
  TaggedShape s(
      {AxisTagSize(LS("a", 1), 2), AxisTagSize(LS("b", 8), 3), AxisTagSize(LS("c", 1), 4)});
  s.sort_by_stride();
  EXPECT_EQ(to_display(s), "[b_8=3, a_1=2, c_1=4]");
  EXPECT_PANIC(TaggedShape({AxisTagSize(L("a"), 2)}).sort_by_stride(),
               "called `Option::unwrap()` on a `None` value");
  EXPECT_EQ(to_display(TaggedShape({AxisTagSize(L("H/o"), 2)}).with_unit_strides()), "[H_1=2]");
  EXPECT_EQ(
      TaggedShape({AxisTagSize(L("a"), 2), AxisTagSize(L("b"), 3)}).to_contiguous_projection(),
      (Projection{{AxisDesc(2, 3, L("a")), AxisDesc(3, 1, L("b"))}, 0}));
}

TEST(StridedShape, ConstructionAndSpans) {
  EXPECT_ERROR(StridedShape::new_checked({AxisDesc(2, -1, tag_none())}, 0),
               "Negative strides are not supported.");
  EXPECT_EQ((StridedShape{{AxisDesc(4, 3, tag_none())}, 10}).memory_span(), 20u);
  EXPECT_EQ(
      (StridedShape{{AxisDesc(4, 3, tag_none()), AxisDesc(0, 1, tag_none())}, 10}).memory_span(),
      0u);
  StridedShape c = StridedShape::contiguous(UnlabeledShape({2, 3, 4}));
  EXPECT_EQ(c, (StridedShape{{AxisDesc(2, 12, LS("0", 1)), AxisDesc(3, 4, LS("1", 1)),
                              AxisDesc(4, 1, LS("2", 1))},
                             0}));
  AxisSliceSpec specs[] = {{L("a"), 1, 2, 12}, {L("b"), 0, 4, 1}};
  EXPECT_EQ(StridedShape::from_axis_slices(specs),
            (StridedShape{{AxisDesc(2, 12, L("a")), AxisDesc(4, 1, L("b"))}, 12}));
  EXPECT_EQ(StridedShape::from_projection(Projection{{AxisDesc(2, 1, L("a"))}, 7}).offset, 7u);
  EXPECT_PANIC(StridedShape::from_projection(Projection{{}, -1}),
               "called `Result::unwrap()` on an `Err` value: TryFromIntError(())");
}

TEST(StridedShape, SliceStepAndBroadcast) {
  StridedShape c = StridedShape::contiguous(UnlabeledShape({2, 3, 4}));
  AxisSlice one[] = {{AxisIndex(1), 1, 2, 1}};
  ASSERT_TRUE(c.slice(one));
  EXPECT_EQ(c.memory_view(), (ArrayLayout{{2, 2, 4}, {12, 4, 1}, 4}));

  StridedShape d = StridedShape::contiguous(UnlabeledShape({2, 3, 4}));
  AxisSlice two[] = {{AxisIndex(0), 1, 1, 1}, {AxisIndex(1), 0, 1, 2}};
  EXPECT_ERROR(d.slice(two), "step != 1 is not supported, use stride()");
  EXPECT_EQ(d.memory_view(), (ArrayLayout{{1, 3, 4}, {12, 4, 1}, 12}));
  AxisSlice outside[] = {{AxisIndex(2), 3, 2, 1}};
  EXPECT_PANIC(d.slice(outside), "assertion failed: end != 0 && end <= self.size()");

  StridedShape s{{AxisDesc(5, 1, L("w"))}, 0};
  s.step_axis(L("w"), 2);
  EXPECT_EQ(s.axes[0], AxisDesc(3, 2, L("w")));
  EXPECT_PANIC(s.step_axis(L("q"), 2), "called `Option::unwrap()` on a `None` value");

  StridedShape b{{}, 6};
  b.push_broadcast_axis(8, L("x"));
  EXPECT_EQ(b.axes, (std::vector<AxisDesc>{AxisDesc(8, 0, L("x"))}));
  EXPECT_EQ(b.memory_span(), 7u);
  EXPECT_EQ(StridedShape{}.pretty(), "");
  EXPECT_EQ(b.pretty(),
            "+-----------+\n| x         |\n+-----------+\n| 8         |\n+-----------+\n"
            "| 0         |\n+-----------+\n| offset: 6 |\n+-----------+\n");
}

}  // namespace
}  // namespace npu
