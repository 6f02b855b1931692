#include "ir_common/access/projection.h"

#include <gtest/gtest.h>

#include "ir_common/testing.h"

namespace npu {
namespace {

using testing::L;

using I64 = std::vector<int64_t>;

Projection proj(std::vector<AxisDesc> axes, int64_t base = 0) {
  return Projection{std::move(axes), base};
}

TEST(Projection, OffsetsWalkRowMajor) {
  struct Case {
    Projection p;
    I64 offsets;
  };
  const Case cases[] = {
      {proj({}, 7), {7}},
      {proj({AxisDesc(2, 10, L("a")), AxisDesc(3, 1, L("b"))}, 5), {5, 6, 7, 15, 16, 17}},
      {proj({AxisDesc(2, -4, L("a")), AxisDesc(2, 0, L("b"))}), {0, 0, -4, -4}},
      {proj({AxisDesc(2, 10, L("a")), AxisDesc(0, 1, L("b"))}), {}},
      {proj({AxisDesc(2, 1, L("a")), AxisDesc(2, 2, L("b")), AxisDesc(2, 4, L("c"))}),
       {0, 4, 2, 6, 1, 5, 3, 7}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.p.offsets().to_vector(), c.offsets) << to_display(c.p);

  Projection big = proj({AxisDesc(3, int64_t{1} << 62, L("a"))});
  EXPECT_PANIC(big.offsets().to_vector(), "attempt to add with overflow");
  Projection big2 = proj({AxisDesc(3, int64_t{1} << 62, L("a")), AxisDesc(2, 1, L("b"))});
  EXPECT_PANIC(big2.offsets().to_vector(), "attempt to multiply with overflow");
}

TEST(Projection, SliceAxisMovesTheBase) {
  Projection p = proj({AxisDesc(4, 12, L("a")), AxisDesc(8, 1, L("b"))}, 3);
  p.slice_axis(1, 2, 6).slice_axis(AxisSelector::tag(L("a")), 1, 3);
  EXPECT_EQ(p, proj({AxisDesc(2, 12, L("a")), AxisDesc(4, 1, L("b"))}, 3 + 2 + 12));
  EXPECT_PANIC(p.slice_axis(2, 0, 1), "called `Option::unwrap()` on a `None` value");
  EXPECT_PANIC(p.slice_axis(AxisSelector::tag(L("z")), 0, 1),
               "called `Option::unwrap()` on a `None` value");
  EXPECT_PANIC(p.slice_axis(0, 2, 2), "assertion failed: begin < self.size()");
  Projection q = proj({AxisDesc(4, 1, L("a"))}, std::numeric_limits<int64_t>::max() - 1);
  EXPECT_PANIC(q.slice_axis(0, 2, 4), "attempt to add with overflow");
}

TEST(Projection, SplitsWindowsAndPermutations) {
  Projection p = proj({AxisDesc(12, 1, L("H")), AxisDesc(3, 12, L("C"))});
  EXPECT_FALSE(p.split_axis(0, 5));
  EXPECT_TRUE(p.split_axis(0, 4));
  EXPECT_EQ(p.axes[0], AxisDesc(3, 4, L("H/o")));
  EXPECT_EQ(p.axes[1], AxisDesc(4, 1, L("H/i")));
  auto tags = p.split_by_letter(Axis::Channel, 3);
  ASSERT_TRUE(tags);
  EXPECT_EQ(tags->first.tag, L("C/o"));
  EXPECT_EQ(p.split_by_letter(Axis::Width, 1), std::nullopt);

  Projection w = proj({AxisDesc(8, 2, L("H")), AxisDesc(4, 1, tag_none())});
  w.sliding_window(0, 3);
  w.sliding_window(2, 2);
  EXPECT_EQ(w, proj({AxisDesc(6, 2, L("H/f")), AxisDesc(3, 2, L("H/w")), AxisDesc(3, 1, tag_none()),
                     AxisDesc(2, 1, tag_none())}));
  EXPECT_PANIC(w.sliding_window(0, 7), "attempt to subtract with overflow");

  Projection q = proj({AxisDesc(2, 3, L("a")), AxisDesc(3, 1, L("b"))});
  std::vector<AxisTag> order{L("b"), L("a")};
  ASSERT_TRUE(q.permute(order));
  EXPECT_EQ(q.axes[0].tag, L("b"));
  std::vector<AxisTag> one{L("a")};
  EXPECT_ERROR(q.permute(one), "the length of permutation should be 2.");
  std::vector<uint64_t> repeated{0, 0};
  EXPECT_ERROR(q.permute_positions(repeated), "invalid permutation");

  Projection m = proj({AxisDesc(2, 4, tag_none()), AxisDesc(4, 1, tag_none())});
  EXPECT_TRUE(m.merge_adjacent(AxisSelector::index(0), AxisSelector::last()));
  EXPECT_EQ(m, proj({AxisDesc(8, 1, tag_none())}));
}

TEST(Projection, MergeRangeKeepsTheWalk) {
  Projection p = proj({AxisDesc(2, 24, L("a")), AxisDesc(1, 5, L("x")), AxisDesc(3, 8, L("a")),
                       AxisDesc(8, 1, L("a"))});
  I64 before = p.offsets().to_vector();
  Projection merged = p;
  merged.merge_range(0, 4, true);
  EXPECT_EQ(merged, proj({AxisDesc(48, 1, L("a"))}));
  EXPECT_EQ(merged.offsets().to_vector(), before);

  // The axis carrying the kept tag separates the runs on both sides.
  Projection cut = p;
  AxisSelector keep[] = {AxisSelector::index(2)};
  cut.merge_axes(true, keep);
  EXPECT_EQ(cut, proj({AxisDesc(2, 24, L("a")), AxisDesc(3, 8, L("a")), AxisDesc(8, 1, L("a"))}));

  // An empty axis keeps the walk empty instead of disappearing.
  Projection empty = proj({AxisDesc(0, 4, L("a")), AxisDesc(4, 1, L("a"))});
  empty.merge_range(0, 2, true);
  EXPECT_TRUE(empty.offsets().to_vector().empty());
}

TEST(Projection, KeepInnermostAndScaling) {
  Projection p = proj({AxisDesc(4, 8, tag_none()), AxisDesc(2, 1, tag_none())}, 9);
  Projection six = p;
  EXPECT_TRUE(six.keep_innermost(6));
  EXPECT_EQ(six, proj({AxisDesc(3, 8, tag_none()), AxisDesc(2, 1, tag_none())}));
  Projection three = p;
  EXPECT_FALSE(three.keep_innermost(3));

  Projection s = proj({AxisDesc(4, 2, L("a"))}, 3);
  s.scale_by(4);
  EXPECT_EQ(s, proj({AxisDesc(4, 8, L("a")), AxisDesc(4, 1, tag_none())}, 12));
  Projection nib = proj({AxisDesc(2, 16, L("a")), AxisDesc(8, 1, L("b"))}, 4);
  nib.scale_to_bytes(4);
  EXPECT_EQ(nib, proj({AxisDesc(2, 8, L("a")), AxisDesc(4, 1, L("b"))}, 2));

  Projection inner =
      proj({AxisDesc(4, 6, tag_none()), AxisDesc(3, 2, tag_none()), AxisDesc(2, 1, tag_none())});
  EXPECT_EQ(inner.contiguous_inner_start(), 0u);
  inner.axes[0].stride = 7;
  EXPECT_EQ(inner.contiguous_inner_start(), 1u);
}

TEST(Projection, SequencerConfig) {
  Projection p = proj({AxisDesc(4, 64, L("a")), AxisDesc(2, 32, L("b"))}, 96);
  auto c = p.to_sequencer_config();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->iteration_config.limits, (std::vector<uint16_t>{2, 4, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(c->indexer_config.strides, (std::vector<int32_t>{32, 64, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(c->indexer_config.base, 96u);
  EXPECT_EQ(to_debug(widen_sequencer(*c).base), "96");
  p.base = int64_t{1} << 32;
  EXPECT_ERROR(p.to_sequencer_config(), "out of range integral type conversion attempted");
  p.base = 256;
  EXPECT_ERROR(p.to_register_sequencer_config(), "out of range integral type conversion attempted");
  p.base = 255;
  EXPECT_TRUE(p.to_register_sequencer_config());
  Projection nine;
  for (int i = 0; i < 9; ++i) nine.axes.emplace_back(2, 1, tag_none());
  EXPECT_ERROR(nine.to_sequencer_config(), "insufficient sequencer entries: required 9");
  Projection wide = proj({AxisDesc(70000, 1, tag_none())});
  EXPECT_ERROR(wide.to_sequencer_config(), "70000 is too large for Limit");
  Projection negative = proj({AxisDesc(2, 1, tag_none())}, -1);
  EXPECT_ERROR(negative.to_dma_sequencer(), "out of range integral type conversion attempted");
}

TEST(Projection, TextForms) {
  Projection p = proj({AxisDesc(4, 8, L("H")), AxisDesc(2, 1, tag_label_stride("W", 2))}, -3);
  EXPECT_EQ(to_display(p), "base: -3, [H=4:8, W_2=2:1]");
  EXPECT_EQ(projection_table(p),
            "base: -3\n+---+-----+\n| H | W_2 |\n+---+-----+\n| 4 | 2   |\n+---+-----+\n"
            "| 8 | 1   |\n+---+-----+\n");
  std::vector<uint8_t> dest(4, 0);
  std::vector<uint8_t> bytes{1, 2};
  Projection w = proj({AxisDesc(2, 2, tag_none())}, 1);
  ASSERT_TRUE(w.write_elements(bytes, dest));
  EXPECT_EQ(dest, (std::vector<uint8_t>{0, 1, 0, 2}));
  w.base = 3;
  EXPECT_ERROR(w.write_elements(bytes, dest), "invalid write position");
  w.base = -1;
  EXPECT_ERROR(w.write_elements(bytes, dest), "out of range integral type conversion attempted");
}

}  // namespace
}  // namespace npu
