#include "ir_common/axis/axis.h"

#include <gtest/gtest.h>

#include "ir_common/testing.h"
#include "utils/core/hash.h"
#include "utils/core/stored.h"

namespace npu {
namespace {

using enum Axis;

TEST(Axis, ParsesLetterTexts) {
  const std::pair<const char*, Axis> cases[] = {
      {"W", Width},          {"H", Height},      {"C", Channel},       {"N", Batch},
      {"G", GroupOuter},     {"Go", GroupOuter}, {"Wo", WidthOuter},   {"Ho", HeightOuter},
      {"Co", ChannelOuter},  {"No", BatchOuter}, {"H/o", HeightOuter}, {"H/i", Height},
      {"C/o", ChannelOuter}, {"C/i", Channel},
  };
  for (auto [text, axis] : cases) EXPECT_EQ(axis_from_str(text), axis) << text;
  for (const char* bad : {"W/o", "", "X", "Hx", "HHHH", "g"})
    EXPECT_ERROR(axis_from_str(bad), std::string("Invalid axis string: ") + bad);
  // Every letter but Group reads back from its text.
  for (Axis a : all_axes()) {
    if (a != Group) {
      EXPECT_EQ(axis_from_str(axis_text(a)), a);
    }
  }
  EXPECT_EQ(all_axes().front(), Width);
  EXPECT_EQ(all_axes().back(), GroupOuter);
  EXPECT_EQ(axis_outer(Channel), ChannelOuter);
  EXPECT_EQ(axis_outer(ChannelOuter), std::nullopt);
  EXPECT_EQ(to_debug(HeightOuter), "HeightOuter");
  EXPECT_EQ(to_display(HeightOuter), "Ho");
}

TEST(AxisSizeMap, TextLookupAndStoredForm) {
  AxisSizeMap m{{Batch, 1}, {Channel, 3}, {Height, 8}, {Width, 8}};
  EXPECT_EQ(to_display(m), "[1x3x8x8] NxCxHxW");
  EXPECT_EQ(m.innermost_axis(), Width);
  EXPECT_EQ(m.size_from_innermost(0), 8u);
  EXPECT_EQ(m.size_from_innermost(1), 8u);
  EXPECT_EQ(m.size_from_innermost(3), 1u);
  EXPECT_EQ(m.volume(), 192u);
  EXPECT_ERROR(m.get(Group), "axis G does not exist.");
  EXPECT_ERROR(m.get_mut(Group), "Group does not exist in [1x3x8x8] NxCxHxW.");
  EXPECT_ERROR(m.set_size(Group, 2), "Group does not exist in [1x3x8x8] NxCxHxW.");
  EXPECT_PANIC(m.size_from_innermost(4), "attempt to subtract with overflow");
  EXPECT_PANIC(AxisSizeMap().innermost_axis(), "attempt to subtract with overflow");

  AxisSizeMap nc{{Batch, 1}, {Channel, 3}};
  EXPECT_EQ(to_debug(nc), "AxisSizeMap { inner: {Batch: 1, Channel: 3} }");
  auto bytes = stored::encode(nc);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0,
                                         0, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(stored::decode<AxisSizeMap>(bytes), nc);
  EXPECT_NE(nc, (AxisSizeMap{{Channel, 3}, {Batch, 1}}));
  EXPECT_EQ(to_display(AxisSizeMap()), "[] ");
  EXPECT_EQ(AxisSizeMap().volume(), 1u);

  // A repeated letter keeps its first place and takes the later size.
  std::pair<Axis, uint64_t> pairs[] = {{Batch, 1}, {Height, 2}, {Batch, 5}};
  EXPECT_EQ(AxisSizeMap::from_pairs(pairs), (AxisSizeMap{{Batch, 5}, {Height, 2}}));
  Axis letters[] = {Batch, Height, Width, Channel};
  uint64_t sizes[] = {1, 8};
  EXPECT_EQ(to_display(AxisSizeMap::from_pairs(letters, sizes)), "[1x8] NxH");
}

TEST(AxisSizeMap, Transpose) {
  AxisSizeMap m{{Batch, 1}, {Channel, 3}, {Height, 8}, {Width, 8}};
  EXPECT_EQ(to_display(*m.transpose(nhwc_axes())), "[1x8x8x3] NxHxWxC");
  EXPECT_ERROR(m.transpose(AxisMap{Batch, Height, Width}),
               "[1x3x8x8] NxCxHxW cannot be transposed [N,H,W]");
  EXPECT_ERROR(m.transpose(AxisMap{Batch, Height, Width, Group}), "axis G does not exist.");
}

TEST(AxisMap, PositionsAndPermutations) {
  EXPECT_EQ(to_display(nhwc_axes()), "[N,H,W,C]");
  EXPECT_EQ(to_display(AxisMap()), "[]");
  EXPECT_EQ(to_debug(AxisMap{Batch, Height}), "AxisMap { axes: {Batch, Height} }");
  EXPECT_ERROR(nhwc_axes().get_index(AxisIndex(4)), "[N,H,W,C] cannot access index 4.");
  EXPECT_EQ(nhwc_axes().get_index(AxisIndex(3)), Channel);
  EXPECT_EQ(nhwc_ndim(), 4u);
  EXPECT_EQ(hogowowhc_axes().position_of(Width), 3u);
  EXPECT_EQ(hogowowhc_axes().position_of(Height), 4u);

  using P = std::vector<uint64_t>;
  EXPECT_EQ(nchw_axes().permutation_to(nhwc_axes()), (P{0, 2, 3, 1}));
  EXPECT_EQ(nhwc_axes().permutation_to(nchw_axes()), (P{0, 3, 1, 2}));
  EXPECT_EQ(nchw_axes().permutation_to(nchw_axes()), (P{0, 1, 2, 3}));
  EXPECT_ERROR(nchw_axes().permutation_to(AxisMap{Batch, Channel, Height, Group}),
               "target axis_map([N,C,H,W]) is not compatible with [N,C,H,G].");
  EXPECT_ERROR(nchw_axes().permutation_to(AxisMap{Batch, Channel}),
               "target axis_map([N,C,H,W]) is not compatible with [N,C].");
  P p{0, 2, 3, 1};
  EXPECT_EQ(nchw_axes().permuted(p), nhwc_axes());
  P short_p{0, 1};
  EXPECT_PANIC(nchw_axes().permuted(short_p), "[N,C,H,W]: [0, 1]");
  P repeated{0, 1, 1, 2};
  EXPECT_PANIC(nchw_axes().permuted(repeated),
               "[N,C,H,W] cannot be permuted with permutaion [0, 1, 1, 2]");
}

}  // namespace
}  // namespace npu
