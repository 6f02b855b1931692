#pragma once
// Reservoir sampling: a uniformly random subset of at most `amount` items of a
// sequence of any length, in one pass, driven by a seeded random source so
// that the same seed gives the same sample.

#include <bit>
#include <concepts>
#include <cstdint>
#include <limits>
#include <ranges>
#include <utility>
#include <vector>

#include "utils/core/checked.h"

namespace npu::utils {

// A source of uniform random words.
template <typename R>
concept RandomSource = requires(R& r) {
  { r.draw_u32() } -> std::convertible_to<std::uint32_t>;
  { r.draw_u64() } -> std::convertible_to<std::uint64_t>;
};

namespace reservoir_detail {

// A Bernoulli draw with probability p in [0, 1]; certain outcomes consume no
// randomness.
template <RandomSource R>
bool bernoulli(R& rng, double p) {
  constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  if (p >= 1.0) return true;
  // p * 2^64, truncated toward zero and saturating at the largest value.
  double scaled = p * 18446744073709551616.0;
  std::uint64_t t = scaled >= 18446744073709551616.0 ? max
                    : scaled <= 0.0                  ? 0
                                                     : static_cast<std::uint64_t>(scaled);
  if (t == max) return true;
  return rng.draw_u64() < t;
}

// A uniform slot below `len` (len > 0), by widening multiplication with
// rejection of the biased zone.
template <RandomSource R>
std::uint64_t slot(R& rng, std::uint64_t len) {
  if (len <= std::numeric_limits<std::uint32_t>::max()) {
    auto l = static_cast<std::uint32_t>(len);
    std::uint32_t zone = (l << std::countl_zero(l)) - 1;
    while (true) {
      std::uint64_t m = static_cast<std::uint64_t>(static_cast<std::uint32_t>(rng.draw_u32())) * l;
      if (static_cast<std::uint32_t>(m) <= zone) return m >> 32;
    }
  }
  std::uint64_t zone = (len << std::countl_zero(len)) - 1;
  while (true) {
    unsigned __int128 m = static_cast<unsigned __int128>(rng.draw_u64()) * len;
    if (static_cast<std::uint64_t>(m) <= zone) return static_cast<std::uint64_t>(m >> 64);
  }
}

}  // namespace reservoir_detail

// At most `amount` of the items: the first `amount` fill the reservoir; item
// number i after them (counted from amount + 1) replaces a random slot with
// probability amount / i. `amount` must be below the largest u64.
template <std::ranges::input_range Items, RandomSource R>
std::vector<std::ranges::range_value_t<Items>> sample_reservoir(Items&& items, R& rng,
                                                                std::uint64_t amount) {
  std::vector<std::ranges::range_value_t<Items>> reservoir;
  auto it = std::ranges::begin(items);
  auto end = std::ranges::end(items);
  for (; it != end && reservoir.size() < amount; ++it) reservoir.push_back(std::move(*it));
  std::uint64_t i = checked_add<std::uint64_t>(amount, 1);
  for (; it != end; ++it, ++i) {
    double p = static_cast<double>(amount) / static_cast<double>(i);
    if (!reservoir_detail::bernoulli(rng, p)) continue;
    reservoir[reservoir_detail::slot(rng, reservoir.size())] = std::move(*it);
  }
  return reservoir;
}

}  // namespace npu::utils
