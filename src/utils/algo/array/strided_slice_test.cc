#include "utils/algo/array/strided_slice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

namespace npu::utils {
namespace {

using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using Ranges = std::vector<StridedRange>;

NdArray<int> iota(std::initializer_list<std::uint64_t> shape, int first = 0) {
  NdArray<int> a = NdArray<int>::zeros(shape);
  std::iota(a.begin(), a.end(), first);
  return a;
}

TEST(StridedLen, CountsPositionsBelowEnd) {
  EXPECT_EQ(strided_len({1, 8, 3}), 3);
  EXPECT_EQ(strided_len({2, 4, 5}), 1);
  EXPECT_EQ(strided_len({4, 4, 7}), 0);
  EXPECT_EQ(strided_len({3, 1, 1}), 0);
  EXPECT_THAT(
      [] {
        strided_len({0, std::nullopt, 1});
      },
      ThrowsMessage<Panic>(StrEq("called `Option::unwrap()` on a `None` value")));
}

TEST(StridedSliceArray, FourAxesInAnyLayout) {
  NdArray<int> a = iota({2, 3, 4, 5});
  Ranges ranges{{0, 2, 1}, {0, 3, 2}, {1, 4, 1}, {1, 4, 1}};
  auto r = strided_slice_array(a.view(), ranges);
  ASSERT_TRUE(r);
  EXPECT_THAT(r->shape(), ElementsAre(2, 2, 3, 3));
  for (std::uint64_t i = 0; i < 2; ++i)
    for (std::uint64_t j = 0; j < 2; ++j)
      for (std::uint64_t k = 0; k < 3; ++k)
        for (std::uint64_t l = 0; l < 3; ++l)
          EXPECT_EQ(r->at({i, j, k, l}), a(i, 2 * j, 1 + k, 1 + l));
  // The same data in column-major storage gives the same result.
  NdArray<int> column_major = a.permuted_axes({3, 2, 1, 0}).to_owned();
  auto c = strided_slice_array(column_major.permuted_axes({3, 2, 1, 0}), ranges);
  ASSERT_TRUE(c);
  EXPECT_EQ(*c, *r);
  // Last step 2 and a reversed axis.
  auto s = strided_slice_array(a.view(), Ranges{{0, 2, 1}, {0, 3, -2}, {0, 1, 1}, {0, 5, 2}});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->to_vec(), (std::vector<int>{40, 42, 44, 0, 2, 4, 100, 102, 104, 60, 62, 64}));
}

TEST(StridedSliceArray, OneAxisCases) {
  NdArray<int> a = iota({5}, 10);  // 10 11 12 13 14
  struct Case {
    StridedRange range;
    std::vector<int> want;
  };
  for (const Case& c : std::vector<Case>{{{0, std::nullopt, -2}, {14, 12, 10}},
                                         {{-2, std::nullopt, 1}, {13, 14}},
                                         {{3, 1, 1}, {}},
                                         {{1, 8 - 3, 3}, {11, 14}},
                                         {{0, 0, 1}, {}},
                                         {{1, 5, -2}, {14, 12}}}) {
    auto r = strided_slice_array(a.view(), Ranges{c.range});
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->to_vec(), c.want) << to_debug(c.range);
  }
}

TEST(StridedSliceArray, EmptyAndRankZero) {
  NdArray<int> e = iota({2, 0, 3, 1});
  auto r = strided_slice_array(e.view(), Ranges{{0, 2, 1}, {0, 0, 1}, {0, 3, 1}, {0, 1, 1}});
  ASSERT_TRUE(r);
  EXPECT_THAT(r->shape(), ElementsAre(2, 0, 3, 1));
  NdArray<int> s = NdArray<int>::scalar(4);
  auto z = strided_slice_array(s.view(), Ranges{});
  ASSERT_TRUE(z);
  EXPECT_EQ(z->at({}), 4);
}

TEST(StridedSliceArray, ReportsRangesThatDoNotFit) {
  NdArray<int> a = iota({4, 3});
  struct Case {
    Ranges ranges;
    const char* message;
  };
  for (const Case& c : std::vector<Case>{
           {{{0, 4, 1}},
            "the length of ranges should be equal to the number of dimensions, 2, but was 1"},
           {{{0, 4, 1}, {0, 3, 1}, {0, 1, 1}},
            "the length of ranges should be equal to the number of dimensions, 2, but was 3"},
           {{{0, 4, 0}, {0, 3, 1}}, "the step of axis 0 should not be zero"},
           {{{0, 5, 1}, {0, 3, 1}},
            "the range StridedRange { start: 0, end: Some(5), step: 1 } does not fit axis 0 of "
            "length 4"},
           {{{0, 4, 1}, {-4, std::nullopt, 1}},
            "the range StridedRange { start: -4, end: None, step: 1 } does not fit axis 1 of "
            "length 3"}}) {
    auto r = strided_slice_array(a.view(), c.ranges);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), c.message);
  }
}

}  // namespace
}  // namespace npu::utils
