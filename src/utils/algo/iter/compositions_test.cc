#include "utils/algo/iter/compositions.h"

#include <gtest/gtest.h>

#include <set>

#include "utils/core/error.h"

namespace npu::utils {
namespace {

using List = std::vector<std::uint64_t>;
using Factors = std::map<std::uint64_t, std::uint64_t>;

std::vector<List> all(std::uint64_t total, List bounds) {
  std::vector<List> out;
  for (const auto& l : bounded_compositions(total, std::move(bounds))) out.push_back(l);
  return out;
}

TEST(BoundedCompositions, Order) {
  EXPECT_EQ(all(2, {2, 2}), (std::vector<List>{{0, 2}, {1, 1}, {2, 0}}));
  EXPECT_EQ(all(4, {2, 2}), (std::vector<List>{{2, 2}}));
  EXPECT_EQ(all(5, {2, 2}), (std::vector<List>{}));
  EXPECT_EQ(all(0, {3, 1}), (std::vector<List>{{0, 0}}));
  EXPECT_EQ(all(0, {}), (std::vector<List>{{}}));
  EXPECT_EQ(all(1, {}), (std::vector<List>{}));
  EXPECT_EQ(all(2, {1, 2, 1}), (std::vector<List>{{0, 1, 1}, {1, 0, 1}, {0, 2, 0}, {1, 1, 0}}));
}

TEST(BoundedCompositions, EveryCompositionOnce) {
  for (std::uint64_t total = 0; total <= 9; ++total) {
    List bounds{3, 0, 2, 4};
    auto lists = all(total, bounds);
    std::set<List> unique(lists.begin(), lists.end());
    EXPECT_EQ(unique.size(), lists.size());
    std::size_t expected = 0;
    for (std::uint64_t a = 0; a <= 3; ++a)
      for (std::uint64_t c = 0; c <= 2; ++c)
        for (std::uint64_t d = 0; d <= 4; ++d) expected += a + c + d == total;
    EXPECT_EQ(lists.size(), expected) << total;
  }
}

TEST(DivisorPlanner, PrimeFactors) {
  EXPECT_EQ(prime_factors(360, 360), (Factors{{2, 3}, {3, 2}, {5, 1}}));
  EXPECT_EQ(prime_factors(360, 4), (Factors{{2, 3}, {3, 2}}));
  EXPECT_EQ(prime_factors(0, 10), Factors{});
  EXPECT_EQ(prime_factors(1, 10), Factors{});
  EXPECT_EQ(prime_factors(1000003, 2000000), (Factors{{1000003, 1}}));
  EXPECT_EQ(prime_factors(2 * 1000003, 1000), (Factors{{2, 1}}));
  EXPECT_EQ(prime_factors(49, 7), (Factors{{7, 2}}));
}

TEST(DivisorPlanner, MaxProduct) {
  EXPECT_EQ(max_product_from_factors({{2, 2}, {3, 1}}, 5), (Factors{{2, 2}}));
  EXPECT_EQ(max_product_from_factors({{2, 2}, {3, 1}}, 12), (Factors{{2, 2}, {3, 1}}));
  EXPECT_EQ(max_product_from_factors({{2, 2}, {3, 1}}, 1), Factors{});
  // The largest divisor of m not above n.
  EXPECT_EQ(max_product_from_factors(prime_factors(96, 10), 10), (Factors{{2, 3}}));
  EXPECT_EQ(max_product_from_factors(prime_factors(7, 6), 6), Factors{});
  for (std::uint64_t m = 1; m <= 60; ++m) {
    for (std::uint64_t n = 1; n <= 20; ++n) {
      std::uint64_t best = 1;
      for (std::uint64_t d = 1; d <= n; ++d)
        if (m % d == 0) best = d;
      std::uint64_t product = 1;
      for (auto [p, e] : max_product_from_factors(prime_factors(m, n), n))
        for (std::uint64_t i = 0; i < e; ++i) product *= p;
      EXPECT_EQ(product, best) << m << " " << n;
    }
  }
  EXPECT_THROW(max_product_from_factors({}, 0), Panic);
  EXPECT_THROW(max_product_from_factors({{0, 1}}, 4), Panic);
}

}  // namespace
}  // namespace npu::utils
