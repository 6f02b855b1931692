#include "ir_common/axis/axis_tag.h"

#include <gtest/gtest.h>

#include "ir_common/testing.h"
#include "utils/core/stored.h"

namespace npu {
namespace {

using testing::L;
using testing::LS;

TEST(AxisTag, SplitMergeAndStride) {
  EXPECT_EQ(L("H").split(4), std::pair(L("H/o"), L("H/i")));
  EXPECT_EQ(LS("C", 2).split(4), std::pair(LS("C", 8), LS("C", 2)));
  EXPECT_EQ(tag_none().split(4), std::pair(tag_none(), tag_none()));

  EXPECT_EQ(LS("H", 4).merge(LS("H", 2)), LS("H", 2));
  EXPECT_EQ(LS("H/f", 4).merge(LS("H/w", 2)), std::nullopt);
  EXPECT_EQ(LS("H/f", 2).merge(LS("H/w", 2)), LS("H/f+H/w", 2));
  EXPECT_EQ(L("a").merge(L("b")), L("a+b"));
  EXPECT_EQ(L("a").merge(tag_none()), L("a"));
  EXPECT_EQ(tag_none().merge(tag_none()), tag_none());
  EXPECT_EQ(L("a").merge(LS("a", 1)), std::nullopt);
  EXPECT_PANIC(L("a").merged(LS("a", 1)), "called `Option::unwrap()` on a `None` value");

  EXPECT_EQ(L("H/o").with_stride(5), LS("H", 5));
  EXPECT_EQ(LS("H/o", 3).with_stride(5), LS("H/o", 5));
  EXPECT_EQ(tag_none().with_stride(5), std::nullopt);
  EXPECT_EQ(LS("H/i", 7).strip_stride(), LS("H", 1));
  EXPECT_EQ(L("H/i").strip_stride(), L("H"));
  EXPECT_EQ(LS("W", 2).with_filter_suffix(), LS("W/f", 2));
  EXPECT_EQ(L("C").with_filter_suffix(), L("C/f"));
  EXPECT_EQ(tag_none().with_s_suffix(), std::nullopt);
  EXPECT_PANIC(tag_none().set_label("x"), "called `Option::unwrap()` on a `None` value");
}

TEST(AxisTag, TextsAndRelations) {
  EXPECT_EQ(to_display(LS("H", 2)), "H_2");
  EXPECT_EQ(to_display(tag_none()), "None");
  EXPECT_EQ(to_debug(LS("H", 2)),
            "LabelStride { label: AxisTagLabel { inner: \"H\" }, stride: 2 }");
  EXPECT_EQ(to_debug(L("H")), "Label { inner: AxisTagLabel { inner: \"H\" } }");
  EXPECT_EQ(to_debug(tag_none()), "None");
  EXPECT_EQ(AxisTagLabel::from_number(7).inner, "7");
  EXPECT_EQ(AxisTagLabel::from_number(12).inner, "12");
  EXPECT_EQ(AxisTagLabel("W/o/i").base_label().inner, "W");
  EXPECT_EQ(AxisTagLabel("").base_label().inner, "");

  EXPECT_TRUE(AxisTagLabel("H/o").is_prefix_of("H/o/i"));
  EXPECT_FALSE(AxisTagLabel("H/o/i").is_prefix_of("H/o"));
  EXPECT_FALSE(AxisTagLabel("H").is_prefix_of("H+C"));
  EXPECT_TRUE(AxisTagLabel("H").is_prefix_of("H/o"));
  EXPECT_FALSE(AxisTagLabel("H").is_prefix_of("Ho"));
  EXPECT_TRUE(AxisTagLabel("H/f").is_window_pair("H/w"));
  EXPECT_TRUE(AxisTagLabel("H/w").is_window_pair("H/f"));
  EXPECT_FALSE(AxisTagLabel("H/f").is_window_pair("C/w"));
  EXPECT_FALSE(AxisTagLabel("H/f").is_window_pair("H/f"));

  EXPECT_TRUE(label_eq(LS("H", 1), LS("H", 4)));
  EXPECT_FALSE(label_eq(L("H"), LS("H", 4)));
  EXPECT_TRUE(optional_identifier_eq(L("H"), LS("H/o", 4)));
  EXPECT_FALSE(optional_identifier_eq(LS("H", 1), L("H")));
  EXPECT_FALSE(optional_identifier_eq(tag_none(), tag_none()));
  EXPECT_TRUE(L("H/o").same_base(L("H/i")));
  EXPECT_ERROR(tag_none().to_axis(), "Invalid axis string: ");
  EXPECT_EQ(LS("Ho", 4).to_axis(), Axis::HeightOuter);

  // Tags store as their variant number and fields; an unknown number is refused.
  auto bytes = stored::encode(LS("H", 2));
  EXPECT_EQ(stored::decode<AxisTag>(bytes), LS("H", 2));
  bytes[0] = 3;
  EXPECT_ERROR(stored::decode<AxisTag>(bytes),
               "invalid value: integer `3`, expected variant index 0 <= i < 3");
}

TEST(AxisSelector, Resolves) {
  std::vector<AxisTag> tags{L("a"), L("b"), L("c"), L("d")};
  auto at = [&](size_t i) -> const AxisTag& { return tags[i]; };
  EXPECT_EQ(AxisSelector::last_index(0).resolve(4, at), 3u);
  EXPECT_EQ(AxisSelector::last_index(4).resolve(4, at), std::nullopt);
  EXPECT_EQ(AxisSelector::after_last().resolve(0, at), 0u);
  EXPECT_EQ(AxisSelector::last().resolve(0, at), std::nullopt);
  EXPECT_EQ(AxisSelector::tag(L("c")).resolve(4, at), 2u);
  EXPECT_EQ(AxisSelector::index(4).resolve(4, at), std::nullopt);
  EXPECT_EQ(to_debug(AxisSelector::index(2)), "Index(2)");
  EXPECT_EQ(to_debug(AxisSelector::after_last()), "AfterLast");
}

}  // namespace
}  // namespace npu
