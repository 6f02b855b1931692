#include "utils/algo/array/multi_index.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "utils/core/error.h"

namespace npu::utils {
namespace {

using ::testing::ElementsAreArray;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using U = std::vector<std::uint64_t>;

U drain(OffsetIter& it) {
  U out;
  while (auto o = it.next()) out.push_back(*o);
  return out;
}

struct Case {
  U dims;
  U strides;
  U offsets;
};

TEST(MultiIndexIter, YieldsRowMajorOffsets) {
  const std::vector<Case> cases = {
      {{}, {}, {0}},
      {{3}, {5}, {0, 5, 10}},
      {{2, 3}, {3, 1}, {0, 1, 2, 3, 4, 5}},
      {{2, 3}, {0, 1}, {0, 1, 2, 0, 1, 2}},
      {{2, 3}, {1, 0}, {0, 0, 0, 1, 1, 1}},
      {{6}, {0}, {0, 0, 0, 0, 0, 0}},
      {{2, 3, 4}, {4, 0, 1}, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3,
                              4, 5, 6, 7, 4, 5, 6, 7, 4, 5, 6, 7}},
      // An axis of length 0 is stepped like one of length 1.
      {{2, 0, 3}, {100, 7, 1}, {0, 1, 2, 100, 101, 102}},
      {{0}, {9}, {0}},
      {{1, 2, 3}, {7, 3, 1}, {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    auto it = multi_index_iter(c.dims, c.strides);
    EXPECT_THAT(drain(*it), ElementsAreArray(c.offsets)) << ::testing::PrintToString(c.dims);
    EXPECT_FALSE(it->next());
    EXPECT_FALSE(it->next());
  }
}

TEST(MultiIndexIter, RanksAboveTwelveStepTheSame) {
  U dims(12, 1);
  dims.back() = 2;
  dims[5] = 3;
  U strides(12, 1);
  auto fixed = multi_index_iter(dims, strides);
  EXPECT_NE(dynamic_cast<FixedRankIndexIter<12>*>(fixed.get()), nullptr);
  dims.insert(dims.begin(), 1);
  strides.insert(strides.begin(), 1);
  auto any = multi_index_iter(dims, strides);
  EXPECT_NE(dynamic_cast<AnyRankIndexIter*>(any.get()), nullptr);
  EXPECT_EQ(drain(*fixed), drain(*any));
}

TEST(MultiIndexIter, SkipAndNth) {
  auto rank0 = multi_index_iter(U{}, U{});
  EXPECT_EQ(rank0->skip(3), 2u);
  EXPECT_FALSE(rank0->next());

  auto it = multi_index_iter(U{4}, U{10});
  EXPECT_EQ(it->skip(0), 0u);
  EXPECT_EQ(it->nth(0), 0u);
  EXPECT_EQ(it->nth(1), 20u);
  EXPECT_FALSE(it->nth(1));
  EXPECT_EQ(it->size_hint().first, 0u);
  EXPECT_FALSE(it->size_hint().second);

  auto two_left = multi_index_iter(U{4}, U{1});
  two_left->skip(2);
  EXPECT_EQ(two_left->skip(5), 3u);
}

TEST(MultiIndexIter, RefusesStridesOfAnotherLength) {
  for (std::size_t rank : {0u, 3u, 13u}) {
    U dims(rank, 2);
    U strides(rank + 1, 1);
    EXPECT_THAT([&] { multi_index_iter(dims, strides); },
                ThrowsMessage<Panic>(StrEq(fmt::format(
                    "assertion `left == right` failed\n  left: {}\n right: {}", rank, rank + 1))));
  }
}

TEST(MultiIndexIter, OffsetsAreOverflowChecked) {
  auto it = multi_index_iter(U{2, 2}, U{~std::uint64_t{0}, 1});
  EXPECT_EQ(it->next(), 0u);
  EXPECT_EQ(it->next(), 1u);
  EXPECT_EQ(it->next(), ~std::uint64_t{0});
  EXPECT_THAT([&] { it->next(); }, ThrowsMessage<Panic>(StrEq("attempt to add with overflow")));
}

}  // namespace
}  // namespace npu::utils
