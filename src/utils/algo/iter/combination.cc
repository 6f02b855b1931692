#include "utils/algo/iter/combination.h"

#include "utils/core/error.h"

namespace npu::utils {

Combination Combination::start(std::vector<std::uint64_t> pool, std::uint64_t picks_left,
                               std::uint64_t length) {
  return Combination{std::move(pool), {}, picks_left, length};
}

CombinationSequences Combination::sequences() const {
  if (picks_left == 0 || length == 0) return CombinationSequences::empty();
  return CombinationSequences::concat(*this, true, nullptr);
}

CombinationSequences Combination::pick(std::size_t index) const {
  check_index(index, remaining.size());
  NPU_ASSERT(picks_left > 0);
  std::vector<std::uint64_t> rest = remaining;
  std::uint64_t value = rest[index];
  rest[index] = rest.back();
  rest.pop_back();
  std::vector<std::uint64_t> next = chosen;
  next.push_back(value);
  return combination_sequences(std::move(next), std::move(rest), picks_left - 1, length);
}

CombinationSequences combination_sequences(std::vector<std::uint64_t> chosen,
                                           std::vector<std::uint64_t> remaining,
                                           std::uint64_t picks_left, std::uint64_t length) {
  if (chosen.size() == length) return CombinationSequences::single(std::move(chosen));
  NPU_ASSERT(!chosen.empty());
  if (picks_left == 0) {
    chosen.resize(static_cast<std::size_t>(length), chosen.back());
    return CombinationSequences::single(std::move(chosen));
  }
  std::vector<std::uint64_t> repeated = chosen;
  repeated.push_back(chosen.back());
  auto repeat = std::make_unique<CombinationSequences>(
      combination_sequences(std::move(repeated), remaining, picks_left, length));
  return CombinationSequences::concat(
      Combination{std::move(remaining), std::move(chosen), picks_left, length}, length > 0,
      std::move(repeat));
}

CombinationSequences CombinationSequences::single(Sequence s) {
  CombinationSequences out;
  out.single_ = std::move(s);
  return out;
}

CombinationSequences CombinationSequences::empty() {
  return CombinationSequences{};
}

CombinationSequences CombinationSequences::concat(Combination node, bool with_picks,
                                                  std::unique_ptr<CombinationSequences> repeat) {
  CombinationSequences out;
  out.node_ = std::move(node);
  out.with_picks_ = with_picks;
  out.repeat_ = std::move(repeat);
  return out;
}

std::optional<CombinationSequences::Sequence> CombinationSequences::next() {
  if (single_) {
    std::optional<Sequence> out = std::move(single_);
    single_.reset();
    return out;
  }
  while (true) {
    if (current_pick_) {
      if (auto s = current_pick_->next()) return s;
      current_pick_.reset();
    }
    if (with_picks_ && next_pick_ < node_.remaining.size()) {
      current_pick_ = std::make_unique<CombinationSequences>(node_.pick(next_pick_++));
      continue;
    }
    if (repeat_) return repeat_->next();
    return std::nullopt;
  }
}

}  // namespace npu::utils
