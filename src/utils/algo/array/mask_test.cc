#include "utils/algo/array/mask.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <numeric>

namespace npu::utils {
namespace {

using ::testing::ElementsAre;
using Masks = std::vector<MaskPair>;

NdArray<int> iota(std::initializer_list<std::uint64_t> shape) {
  NdArray<int> a = NdArray<int>::zeros(shape);
  std::iota(a.begin(), a.end(), 1);
  return a;
}

TEST(MaskArray, OneAxisWindows) {
  NdArray<int> a = iota({5});  // 1 2 3 4 5
  struct Case {
    MaskPair mask;
    std::vector<int> want;
  };
  for (const Case& c : std::vector<Case>{{{0, 2}, {1, 2, 3, 0, 0}},
                                         {{1, 2}, {0, 2, 3, 0, 0}},
                                         {{3, 1}, {0, 0, 0, 4, 0}},
                                         {{0, 0}, {1, 2, 3, 4, 5}},
                                         {{0, 5}, {0, 0, 0, 0, 0}},
                                         {{2, 3}, {0, 0, 0, 0, 0}},
                                         {{0, -2}, {1, 2, 3, 4, 5}},
                                         {{-3, 4}, {1, 0, 0, 0, 0}}}) {
    auto r = mask_array<int>(a.view(), Masks{c.mask}, 0);
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->to_vec(), c.want) << c.mask.first << ", " << c.mask.second;
  }
}

TEST(MaskArray, TwoAxesAndLayouts) {
  NdArray<int> a = iota({3, 4});
  auto r = mask_array<int>(a.view(), Masks{{0, 1}, {0, 2}}, -1);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->to_vec(), (std::vector<int>{1, 2, -1, -1, 5, 6, -1, -1, -1, -1, -1, -1}));
  // A transposed, reversed view: the rule applies at every index of the view.
  NdView<int> t = a.permuted_axes({1, 0}).slice({{0, std::nullopt, -1}, {}});
  auto rt = mask_array<int>(t, Masks{{1, 0}, {0, 1}}, -1);
  ASSERT_TRUE(rt);
  EXPECT_TRUE(rt->view().is_standard_layout());
  EXPECT_EQ(rt->to_vec(), (std::vector<int>{-1, -1, -1, 3, 7, -1, 2, 6, -1, 1, 5, -1}));
}

TEST(MaskArray, RankZeroAndEmptyAxes) {
  NdArray<int> s = NdArray<int>::scalar(8);
  auto r = mask_array<int>(s.view(), Masks{}, 0);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->at({}), 8);
  NdArray<int> e = NdArray<int>::zeros({2, 0});
  auto re = mask_array<int>(e.view(), Masks{{0, 0}, {0, 0}}, 0);
  ASSERT_TRUE(re);
  EXPECT_THAT(re->shape(), ElementsAre(2, 0));
}

TEST(MaskArray, ReportsBadMasking) {
  NdArray<int> a = iota({2, 3});
  auto count = mask_array<int>(a.view(), Masks{{0, 1}, {0, 1}, {0, 1}}, 0);
  ASSERT_FALSE(count);
  EXPECT_EQ(count.error().message(),
            "the length of masking should be equal to the number of dimensions 2, but was 3");
  auto wide = mask_array<int>(a.view(), Masks{{0, 1}, {0, 4}}, 0);
  ASSERT_FALSE(wide);
  EXPECT_EQ(wide.error().message(), "the masking [(0, 1), (0, 4)] should not exceed shape [2, 3]");
  NdArray<int> four = iota({4});
  auto one = mask_array<int>(four.view(), Masks{{0, 5}}, 0);
  ASSERT_FALSE(one);
  EXPECT_EQ(one.error().message(), "the masking [(0, 5)] should not exceed shape [4]");
  // The first failing axis ends the checks before an overflowing sum is formed.
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  auto first = mask_array<int>(a.view(), Masks{{0, 3}, {max, 1}}, 0);
  ASSERT_FALSE(first);
  EXPECT_THROW((void)mask_array<int>(a.view(), Masks{{0, 1}, {max, 1}}, 0), Panic);
  EXPECT_THAT(a.to_vec(), ElementsAre(1, 2, 3, 4, 5, 6));
}

}  // namespace
}  // namespace npu::utils
