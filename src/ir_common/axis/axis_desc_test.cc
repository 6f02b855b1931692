#include "ir_common/axis/axis_desc.h"

#include <gtest/gtest.h>

#include "ir_common/testing.h"

namespace npu {
namespace {

using testing::L;
using testing::LS;

TEST(AxisDesc, SplitSliceStep) {
  AxisDesc d(12, 3, L("W"));
  EXPECT_EQ(d.split_exact(4), AxisDesc(3, 12, L("W/o")));
  EXPECT_EQ(d, AxisDesc(4, 3, L("W/i")));
  AxisDesc ten(10, 3, L("W"));
  EXPECT_EQ(ten.split_exact(4), std::nullopt);
  EXPECT_EQ(ten, AxisDesc(10, 3, L("W")));
  EXPECT_PANIC(AxisDesc(0, 1, L("W")).split_exact(4), "assertion failed: self.size() != 0");
  EXPECT_PANIC(ten.split_exact(0), "attempt to calculate the remainder with a divisor of zero");

  AxisDesc c(10, 1, L("C"));
  EXPECT_EQ(c.split_ceil(4), std::pair(AxisDesc(3, 4, L("C/o")), uint64_t{1}));
  EXPECT_EQ(c, AxisDesc(4, 1, L("C/i")));

  AxisDesc s(8, 16, tag_none());
  EXPECT_EQ(s.slice(2, 5), 32);
  EXPECT_EQ(s.size, 3u);
  EXPECT_PANIC(AxisDesc(8, 16, tag_none()).slice(8, 8), "assertion failed: begin < self.size()");
  EXPECT_PANIC(AxisDesc(8, 16, tag_none()).slice(0, 0),
               "assertion failed: end != 0 && end <= self.size()");
  EXPECT_PANIC(AxisDesc(8, 16, tag_none()).slice(3, 2), "attempt to subtract with overflow");

  AxisDesc a(10, 2, tag_none());
  EXPECT_EQ(a.step_by(3), 0u);
  EXPECT_EQ(a, AxisDesc(4, 6, tag_none()));
  AxisDesc b(8, 2, tag_none());
  EXPECT_EQ(b.step_by(3), 1u);
  EXPECT_EQ(b, AxisDesc(3, 6, tag_none()));
}

TEST(AxisDesc, WindowsAndMerges) {
  AxisDesc h(8, 4, L("H"));
  AxisDesc w = h.sliding_window(3, L("H/f"), L("H/w"));
  EXPECT_EQ(h, AxisDesc(6, 4, L("H/f")));
  EXPECT_EQ(w, AxisDesc(3, 4, L("H/w")));
  EXPECT_TRUE(h.merge_window(w));
  EXPECT_EQ(h, AxisDesc(8, 4, L("H/f+H/w")));

  EXPECT_EQ(AxisDesc::can_merge(AxisDesc(300, 256, tag_none()), AxisDesc(256, 1, tag_none())).first,
            false);
  EXPECT_EQ(AxisDesc::can_merge(AxisDesc(255, 256, tag_none()), AxisDesc(256, 1, tag_none())),
            std::pair(true, uint64_t{65280}));
  EXPECT_FALSE(AxisDesc::can_merge(AxisDesc(2, 8, tag_none()), AxisDesc(4, 1, tag_none())).first);

  AxisDesc g(13, 1, tag_none());
  g.align_size_to(8);
  EXPECT_EQ(g.size, 16u);
  g.align_size_to(8);
  EXPECT_EQ(g.size, 16u);

  AxisDesc neg(3, -4, tag_none());
  neg.expand_to_unit_stride();
  EXPECT_EQ(neg, AxisDesc(9, -1, tag_none()));

  AxisDesc bc(4, 7, tag_none());
  EXPECT_EQ(bc.broadcast_element(2, 5), 14);
  EXPECT_EQ(bc, AxisDesc(5, 0, tag_none()));
  EXPECT_PANIC(AxisDesc(4, 7, tag_none()).broadcast_element(4, 1),
               "assertion failed: elem_index < self.size()");
}

TEST(AxisDesc, TextsAndPairs) {
  EXPECT_EQ(to_display(AxisDesc(4, 128, L("H/o"))), "H/o=4:128");
  EXPECT_EQ(to_display(AxisDesc(1, 0, tag_none())), "None=1:0");
  EXPECT_EQ(to_display(AxisDesc(8, 64, LS("H", 2))), "H_2=8:64");
  EXPECT_EQ(AxisTagSize::from_axis_desc(AxisDesc(5, 3, L("W"))), AxisTagSize(LS("W", 3), 5));
  EXPECT_EQ(AxisTagSize::from_axis_desc(AxisDesc(5, -1, L("W"))), std::nullopt);
  EXPECT_EQ(AxisTagSize(LS("W", 3), 5).to_axis_desc(), AxisDesc(5, 3, L("W")));
  EXPECT_EQ(AxisTagSize(L("W"), 5).to_axis_desc(), std::nullopt);
  EXPECT_EQ(AxisTagSize::window_merge(AxisTagSize(LS("H/f", 2), 6), AxisTagSize(LS("H/w", 2), 3)),
            AxisTagSize(LS("H/f+H/w", 2), 8));
  EXPECT_EQ(to_debug(std::vector{AxisTagSize(L("N"), 1)}), "[N=1]");
  EXPECT_EQ(to_display(AxisTagSizeStride{LS("H", 2), 4, 8}), "H_2=(size: 4, stride: 8)");

  std::vector<AxisDesc> axes{AxisDesc(4, 8, L("H")), AxisDesc(2, 1, L("W"))};
  EXPECT_EQ(axis_desc_table(axes),
            "+---+---+\n| H | W |\n+---+---+\n| 4 | 2 |\n+---+---+\n| 8 | 1 |\n+---+---+\n");
  EXPECT_EQ(find_axis_desc_by_axis(axes, Axis::Width).size, 2u);
  EXPECT_PANIC(find_axis_desc_by_axis(axes, Axis::Channel),
               "called `Option::unwrap()` on a `None` value");
}

TEST(AxisTagSize, SplitMergeOverlap) {
  AxisTagSize h(L("H"), 8);
  EXPECT_EQ(h.split(2), AxisTagSize(L("H/o"), 4));
  EXPECT_EQ(h, AxisTagSize(L("H/i"), 2));
  AxisTagSize hs(LS("H", 1), 8);
  EXPECT_EQ(hs.split(2), AxisTagSize(LS("H", 2), 4));
  EXPECT_EQ(hs, AxisTagSize(LS("H", 1), 2));
  AxisTagSize eight(L("C"), 8);
  EXPECT_EQ(eight.split(3), std::nullopt);
  EXPECT_EQ(eight, AxisTagSize(L("C"), 8));

  EXPECT_EQ(AxisTagSize::merge(AxisTagSize(L("H/o"), 4), AxisTagSize(L("H/i"), 2)),
            AxisTagSize(L("H/o+H/i"), 8));
  EXPECT_EQ(AxisTagSize::merge(AxisTagSize(LS("H", 2), 4), AxisTagSize(LS("H", 1), 2)),
            AxisTagSize(LS("H", 1), 8));
  EXPECT_TRUE(AxisTagSize::can_merge(AxisTagSize(LS("H", 2), 4), AxisTagSize(LS("H", 1), 2)));
  EXPECT_FALSE(AxisTagSize::can_merge(AxisTagSize(LS("H", 4), 4), AxisTagSize(LS("H", 1), 2)));
  EXPECT_FALSE(AxisTagSize::can_merge(AxisTagSize(L("H/o"), 4), AxisTagSize(L("H/i"), 2)));

  EXPECT_TRUE(AxisTagSize(LS("H", 1), 4).overlaps(AxisTagSize(LS("H", 2), 2)));
  EXPECT_FALSE(AxisTagSize(LS("H", 1), 2).overlaps(AxisTagSize(LS("H", 2), 2)));
  EXPECT_FALSE(AxisTagSize(LS("H", 1), 1).overlaps(AxisTagSize(LS("H", 1), 1)));
}

}  // namespace
}  // namespace npu
