#include "utils/algo/iter/multi_product.h"

#include <gtest/gtest.h>

#include <vector>

namespace npu::utils {
namespace {

using Tuple = std::vector<std::uint64_t>;

template <typename P>
std::vector<std::optional<Tuple>> draw(P& p, int n) {
  std::vector<std::optional<Tuple>> out;
  for (int i = 0; i < n; ++i) out.push_back(p.next());
  return out;
}

TEST(MultiProduct, OdometerOrderThenNothingThenAgain) {
  MultiProduct<IndexRange> p({{0, 2}, {0, 3}});
  std::vector<std::optional<Tuple>> expected{Tuple{0, 0},  Tuple{0, 1}, Tuple{0, 2},
                                             Tuple{1, 0},  Tuple{1, 1}, Tuple{1, 2},
                                             std::nullopt, Tuple{0, 0}, Tuple{0, 1}};
  EXPECT_EQ(draw(p, 9), expected);

  MultiProduct<IndexRange> single({{5, 8}});
  EXPECT_EQ(draw(single, 5), (std::vector<std::optional<Tuple>>{Tuple{5}, Tuple{6}, Tuple{7},
                                                                std::nullopt, Tuple{5}}));
}

TEST(MultiProduct, EmptyInputsAndNoInputs) {
  for (auto inputs :
       {std::vector<IndexRange>{{3, 3}, {0, 2}}, std::vector<IndexRange>{{0, 2}, {3, 3}}}) {
    MultiProduct<IndexRange> p(inputs);
    EXPECT_EQ(draw(p, 3), (std::vector<std::optional<Tuple>>(3, std::nullopt)));
  }
  MultiProduct<IndexRange> none(std::vector<IndexRange>{});
  EXPECT_EQ(draw(none, 4),
            (std::vector<std::optional<Tuple>>{Tuple{}, std::nullopt, Tuple{}, std::nullopt}));
}

TEST(MultiProduct, CopyBeforeFirstCallStartsOver) {
  MultiProduct<IndexRange> p({{0, 2}, {0, 2}});
  MultiProduct<IndexRange> copy = p;
  (void)draw(p, 3);
  EXPECT_EQ(copy.next(), (Tuple{0, 0}));
  EXPECT_EQ(p.next(), (Tuple{1, 1}));
}

TEST(MultiProduct, ForLoopSeesOnePass) {
  MultiProduct<IndexRange> p({{0, 2}, {0, 3}});
  std::vector<Tuple> seen;
  for (const auto& t : p) seen.push_back(t);
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.back(), (Tuple{1, 2}));
}

TEST(MultiProduct, FilteredAndMappedInputs) {
  // A range that skips an excluded index.
  auto skip = [](std::uint64_t excluded) {
    return [excluded](std::uint64_t i) { return i != excluded; };
  };
  using Skip = FilterCursor<IndexRange, decltype(skip(0))>;
  MultiProduct<Skip> p({Skip{{0, 3}, skip(1)}, Skip{{4, 6}, skip(5)}});
  EXPECT_EQ(draw(p, 3),
            (std::vector<std::optional<Tuple>>{Tuple{0, 4}, Tuple{2, 4}, std::nullopt}));
  MultiProduct<Skip> empty({Skip{{1, 2}, skip(1)}});
  EXPECT_EQ(empty.next(), std::nullopt);

  // Values of a list taken by value, themselves lists.
  const std::vector<std::vector<int>> lists{{1}, {2, 3}};
  using Lists = ViewCursor<std::views::all_t<const std::vector<std::vector<int>>&>>;
  MultiProduct<Lists> q({Lists{std::views::all(lists)}, Lists{std::views::all(lists)}});
  auto first = q.next();
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)[1], (std::vector<int>{1}));

  auto twice = [](std::uint64_t i) { return 2 * i; };
  MultiProduct<MapCursor<IndexRange, decltype(twice)>> r({{{1, 3}, twice}});
  EXPECT_EQ(draw(r, 3), (std::vector<std::optional<Tuple>>{Tuple{2}, Tuple{4}, std::nullopt}));
}

}  // namespace
}  // namespace npu::utils
