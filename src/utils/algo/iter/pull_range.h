#pragma once
// The input range of a pull sequence: a source whose `next()` answers the next
// value or nothing at the end. A for-loop over the source draws values until
// the first nothing; the first value is drawn when the loop begins.
//
//   class Numbers : public PullRange<Numbers> {
//    public:
//     std::optional<int> next();
//   };
//   for (int n : numbers) ...

#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>

namespace npu::utils {

template <typename Source>
using PullValue = typename decltype(std::declval<Source&>().next())::value_type;

// Holds the value last drawn from the source; equal to the end once the
// source has answered nothing.
template <typename Source>
class PullIterator {
 public:
  using value_type = PullValue<Source>;
  using difference_type = std::ptrdiff_t;

  PullIterator() = default;
  explicit PullIterator(Source* source) : source_(source), value_(source->next()) {}

  const value_type& operator*() const { return *value_; }
  const value_type* operator->() const { return &*value_; }
  PullIterator& operator++() {
    value_ = source_->next();
    return *this;
  }
  void operator++(int) { ++*this; }
  friend bool operator==(const PullIterator& it, std::default_sentinel_t) { return !it.value_; }

 private:
  Source* source_ = nullptr;
  std::optional<value_type> value_;
};

// Gives a pull sequence `Derived` its begin() and end().
template <typename Derived>
class PullRange {
 public:
  using iterator = PullIterator<Derived>;

  iterator begin() { return iterator(static_cast<Derived*>(this)); }
  std::default_sentinel_t end() const { return {}; }
};

}  // namespace npu::utils
