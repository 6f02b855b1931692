#include "utils/algo/iter/compositions.h"

#include <algorithm>

#include "utils/core/checked.h"
#include "utils/core/error.h"

namespace npu::utils {

namespace {

std::uint64_t sum_of(const std::vector<std::uint64_t>& bounds) {
  std::uint64_t sum = 0;
  for (std::uint64_t b : bounds) sum = checked_add(sum, b);
  return sum;
}

}  // namespace

BoundedCompositions::BoundedCompositions(std::uint64_t total, std::vector<std::uint64_t> bounds)
    : BoundedCompositions(std::make_shared<const List>(bounds), bounds.size(), total,
                          sum_of(bounds)) {}

BoundedCompositions::BoundedCompositions(std::shared_ptr<const List> bounds, std::size_t n,
                                         std::uint64_t total, std::uint64_t sum)
    : bounds_(std::move(bounds)), n_(n), total_(total), sum_(sum) {
  if (total_ == sum_) {
    mode_ = Mode::Once;
  } else if (total_ > sum_) {
    mode_ = Mode::Done;
  } else {
    mode_ = Mode::Recursive;
    last_ = std::min((*bounds_)[n_ - 1], total_);
  }
}

std::optional<BoundedCompositions::List> BoundedCompositions::next() {
  switch (mode_) {
    case Mode::Done:
      return std::nullopt;
    case Mode::Once:
      mode_ = Mode::Done;
      return List(bounds_->begin(), bounds_->begin() + static_cast<std::ptrdiff_t>(n_));
    case Mode::Recursive:
      break;
  }
  std::uint64_t g = (*bounds_)[n_ - 1];
  while (true) {
    if (!inner_) {
      inner_.reset(new BoundedCompositions(bounds_, n_ - 1, total_ - last_, sum_ - g));
    }
    if (auto list = inner_->next()) {
      list->push_back(last_);
      return list;
    }
    inner_.reset();
    if (last_ == 0) {
      mode_ = Mode::Done;
      return std::nullopt;
    }
    --last_;
  }
}

std::map<std::uint64_t, std::uint64_t> prime_factors(std::uint64_t n, std::uint64_t limit) {
  std::map<std::uint64_t, std::uint64_t> out;
  std::uint64_t m = n;
  std::uint64_t stop = std::min(n, limit);
  for (std::uint64_t d = 2; d <= stop && d <= m; ++d) {
    if (d > m / d) {
      // No divisor up to sqrt(m) is left: m itself is prime.
      if (m <= stop) ++out[m];
      break;
    }
    while (m % d == 0) {
      m /= d;
      ++out[d];
    }
  }
  return out;
}

std::map<std::uint64_t, std::uint64_t> max_product_from_factors(
    const std::map<std::uint64_t, std::uint64_t>& factors, std::uint64_t n) {
  if (n == 0) panic("index out of bounds: the len is 1 but the index is 1");
  for (const auto& [p, uses] : factors) {
    if (p == 0) panic("attempt to calculate the remainder with a divisor of zero");
  }
  std::vector<std::uint64_t> last(static_cast<std::size_t>(checked_add<std::uint64_t>(n, 1)), 0);
  last[1] = 1;
  if (n >= 2) {
    for (const auto& [p, uses] : factors) {
      for (std::uint64_t use = 0; use < uses; ++use) {
        for (std::uint64_t v = n; v >= 2; --v) {
          if (last[v] == 0 && v % p == 0 && last[v / p] != 0) last[v] = p;
        }
      }
    }
  }
  std::uint64_t v = n;
  while (last[v] == 0) --v;
  std::map<std::uint64_t, std::uint64_t> out;
  while (v >= 2) {
    std::uint64_t p = last[v];
    ++out[p];
    v /= p;
  }
  return out;
}

}  // namespace npu::utils
