#pragma once
// Helpers of the contraction tactics' search over ways to split work among
// axes: the bounded compositions of a total, and the divisor planner that
// finds the largest product of given prime factors within a bound.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "utils/algo/iter/pull_range.h"

namespace npu::utils {

// Every list x with 0 <= x[i] <= bounds[i] and sum x = total, each once,
// produced lazily: with S the sum of the bounds, the bounds themselves when
// total == S, nothing when total > S, else for the last value v running down
// from min(last bound, total) to 0, the compositions of the shorter prefix
// with total - v, each followed by v. Total 2 over (2, 2): (0,2) (1,1) (2,0).
class BoundedCompositions : public PullRange<BoundedCompositions> {
 public:
  using List = std::vector<std::uint64_t>;

  BoundedCompositions(std::uint64_t total, std::vector<std::uint64_t> bounds);

  std::optional<List> next();

 private:
  BoundedCompositions(std::shared_ptr<const List> bounds, std::size_t n, std::uint64_t total,
                      std::uint64_t sum);

  enum class Mode { Once, Recursive, Done };
  std::shared_ptr<const List> bounds_;
  std::size_t n_ = 0;
  std::uint64_t total_ = 0;
  std::uint64_t sum_ = 0;
  Mode mode_ = Mode::Done;
  std::uint64_t last_ = 0;
  std::unique_ptr<BoundedCompositions> inner_;
};

inline BoundedCompositions bounded_compositions(std::uint64_t total,
                                                std::vector<std::uint64_t> bounds) {
  return BoundedCompositions(total, std::move(bounds));
}

// The primes not above `limit` that divide n, with their exponents; larger
// prime factors are left out. 0 and 1 give an empty map.
std::map<std::uint64_t, std::uint64_t> prime_factors(std::uint64_t n, std::uint64_t limit);

// The factorisation of the largest value <= n that is a product of the
// allowed prime factors (each prime at most its count of times). n must be at
// least 1 and no factor 0.
std::map<std::uint64_t, std::uint64_t> max_product_from_factors(
    const std::map<std::uint64_t, std::uint64_t>& factors, std::uint64_t n);

}  // namespace npu::utils
