#include "utils/algo/iter/combination.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "utils/algo/iter/reservoir.h"

namespace npu::utils {
namespace {

using Seq = std::vector<std::uint64_t>;

std::vector<Seq> all(CombinationSequences s) {
  std::vector<Seq> out;
  for (const auto& seq : s) out.push_back(seq);
  return out;
}

TEST(Combination, WorkedOrder) {
  // a, b, c = 0, 1, 2
  std::vector<Seq> expected{{0, 2, 2}, {0, 1, 1}, {0, 0, 2}, {0, 0, 1}, {0, 0, 0},
                            {1, 0, 0}, {1, 2, 2}, {1, 1, 0}, {1, 1, 2}, {1, 1, 1},
                            {2, 0, 0}, {2, 1, 1}, {2, 2, 0}, {2, 2, 1}, {2, 2, 2}};
  EXPECT_EQ(all(Combination::start({0, 1, 2}, 2, 3).sequences()), expected);
}

TEST(Combination, SmallCases) {
  EXPECT_EQ(all(Combination::start({0, 1, 2}, 1, 3).sequences()),
            (std::vector<Seq>{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}));
  EXPECT_EQ(all(Combination::start({7}, 2, 2).sequences()), (std::vector<Seq>{{7, 7}}));
  EXPECT_TRUE(all(Combination::start({0, 1}, 2, 0).sequences()).empty());
  EXPECT_TRUE(all(Combination::start({0, 1}, 0, 2).sequences()).empty());
}

TEST(Combination, CountsMatchTheFormula) {
  // sum over r of pool!/(pool-r)! * C(n-1, r-1), every sequence once.
  auto falling = [](std::uint64_t n, std::uint64_t r) {
    std::uint64_t out = 1;
    for (std::uint64_t i = 0; i < r; ++i) out *= n - i;
    return out;
  };
  auto binom = [](std::uint64_t n, std::uint64_t k) {
    std::uint64_t out = 1;
    for (std::uint64_t i = 1; i <= k; ++i) out = out * (n - k + i) / i;
    return out;
  };
  for (std::uint64_t pool = 1; pool <= 4; ++pool) {
    for (std::uint64_t picks = 1; picks <= 4; ++picks) {
      for (std::uint64_t n = 1; n <= 5; ++n) {
        Seq values;
        for (std::uint64_t v = 0; v < pool; ++v) values.push_back(v);
        auto seqs = all(Combination::start(values, picks, n).sequences());
        std::uint64_t expected = 0;
        for (std::uint64_t r = 1; r <= std::min({picks, pool, n}); ++r)
          expected += falling(pool, r) * binom(n - 1, r - 1);
        EXPECT_EQ(seqs.size(), expected) << pool << " " << picks << " " << n;
        EXPECT_EQ(std::set<Seq>(seqs.begin(), seqs.end()).size(), seqs.size());
      }
    }
  }
}

// A random source that answers scripted words and counts the draws.
struct Scripted {
  std::vector<std::uint64_t> words;
  std::size_t drawn = 0;
  std::uint32_t draw_u32() { return static_cast<std::uint32_t>(words.at(drawn++)); }
  std::uint64_t draw_u64() { return words.at(drawn++); }
};

// A seeded generator (SplitMix64).
struct Seeded {
  std::uint64_t state;
  std::uint64_t draw_u64() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  std::uint32_t draw_u32() { return static_cast<std::uint32_t>(draw_u64() >> 32); }
};

TEST(SampleReservoir, FewItemsAndZeroAmount) {
  Scripted none{{}};
  EXPECT_EQ(sample_reservoir(std::vector<int>{1, 2}, none, 5), (std::vector<int>{1, 2}));
  EXPECT_EQ(none.drawn, 0u);
  // Amount 0: one 64-bit draw per item, none succeeds.
  Scripted zeros{{0, 0, 0}};
  EXPECT_TRUE(sample_reservoir(std::vector<int>{1, 2, 3}, zeros, 0).empty());
  EXPECT_EQ(zeros.drawn, 3u);
}

TEST(SampleReservoir, ReplacementDrawsInOrder) {
  // Amount 2, item 3 is kept with p = 2/3: the draw 0 is below the
  // threshold; the slot draw 0xC0000000 falls in the rejected zone, the
  // draw 0x80000000 picks slot 1.
  Scripted r{{0, 0xC0000000u, 0x80000000u}};
  EXPECT_EQ(sample_reservoir(std::vector<std::string>{"a", "b", "c"}, r, 2),
            (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(r.drawn, 3u);
  // A draw at the threshold fails: 2/3 * 2^64 truncated.
  Scripted miss{{12297829382473034752ULL}};
  EXPECT_EQ(sample_reservoir(std::vector<int>{1, 2, 3}, miss, 2), (std::vector<int>{1, 2}));
}

TEST(SampleReservoir, UniformAndReproducible) {
  std::vector<int> counts(8, 0);
  Seeded rng{1234567890};
  for (int run = 0; run < 40000; ++run) {
    std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7};
    for (int v : sample_reservoir(items, rng, 2)) ++counts[v];
  }
  for (int c : counts) EXPECT_NEAR(c, 10000, 400);

  Seeded a{7}, b{7};
  auto items = std::views::iota(0, 100);
  EXPECT_EQ(sample_reservoir(items, a, 5), sample_reservoir(items, b, 5));
}

}  // namespace
}  // namespace npu::utils
