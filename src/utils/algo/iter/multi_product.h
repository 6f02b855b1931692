#pragma once
// The n-ary cartesian product of a list of cursors, in odometer order: the last
// input varies fastest. At the end of a pass the product answers nothing once
// and then starts the same sequence again, since every input was rewound when
// the last tuple was passed:
//
//   MultiProduct<IndexRange> p({{0, 2}, {0, 3}});
//   // [0,0] [0,1] [0,2] [1,0] [1,1] [1,2] nothing [0,0] ...
//
// It is also an input range that ends at the first nothing, so a for-loop sees
// each tuple of one pass exactly once.

#include <cstddef>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "utils/algo/iter/cursor.h"
#include "utils/algo/iter/pull_range.h"

namespace npu::utils {

template <Cursor I>
class MultiProduct : public PullRange<MultiProduct<I>> {
 public:
  using Value = CursorValue<I>;
  using Tuple = std::vector<Value>;

  struct Entry {
    // Always present; optional only so that rewinding can copy-construct.
    std::optional<I> working;
    I initial;
  };
  // The tuple last handed out.
  struct Running {
    Tuple current;
  };
  // After a complete pass: every input rewound, `current` the first tuple.
  struct Wrapped {
    Tuple current;
  };
  // No tuple built yet.
  struct Init {};
  using State = std::variant<Running, Wrapped, Init>;

  MultiProduct() = default;
  explicit MultiProduct(std::vector<I> inputs) {
    entries_.reserve(inputs.size());
    for (auto& input : inputs) entries_.push_back(Entry{input, input});
  }

  std::optional<Tuple> next() {
    if (std::holds_alternative<Init>(state_)) {
      Tuple tuple;
      tuple.reserve(entries_.size());
      for (auto& e : entries_) {
        auto v = e.working->next();
        if (!v) return std::nullopt;
        tuple.push_back(std::move(*v));
      }
      state_ = Running{tuple};
      return tuple;
    }
    if (auto* wrapped = std::get_if<Wrapped>(&state_)) {
      Tuple tuple = std::move(wrapped->current);
      state_ = Running{tuple};
      return tuple;
    }
    Tuple& current = std::get<Running>(state_).current;
    for (std::size_t d = entries_.size(); d-- > 0;) {
      Entry& e = entries_[d];
      if (auto v = e.working->next()) {
        current[d] = std::move(*v);
        return current;
      }
      e.working.emplace(e.initial);
      auto first = e.working->next();
      if (!first) {
        state_ = Init{};
        return std::nullopt;
      }
      current[d] = std::move(*first);
    }
    state_ = Wrapped{std::move(current)};
    return std::nullopt;
  }

  const State& state() const { return state_; }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  State state_ = Init{};
  std::vector<Entry> entries_;
};

}  // namespace npu::utils
