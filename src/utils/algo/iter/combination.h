#pragma once
// Run sequences of a fixed length over a pool of values, enumerated lazily and
// depth-first: each sequence is a succession of runs, each run repeats one
// pool value, the runs use distinct values, and there are at most
// `picks_left` runs. For the pool [a, b, c], 2 picks and length 3:
//   [a,c,c] [a,b,b] [a,a,c] [a,a,b] [a,a,a] [b,a,a] [b,c,c] [b,b,a] ...
// (after picking a the pool is [c, b]: the last value fills the freed slot).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "utils/algo/iter/pull_range.h"
#include "utils/core/record.h"

namespace npu::utils {

class CombinationSequences;

struct Combination {
  // The pool values not yet used.
  std::vector<std::uint64_t> remaining;
  // The sequence built so far.
  std::vector<std::uint64_t> chosen;
  // How many further distinct values may still start a run.
  std::uint64_t picks_left = 0;
  // The length of every produced sequence.
  std::uint64_t length = 0;
  NPU_RECORD(Combination, remaining, chosen, picks_left, length)

  // The start of an enumeration over `pool`.
  static Combination start(std::vector<std::uint64_t> pool, std::uint64_t picks_left,
                           std::uint64_t length);

  // Every sequence of the enumeration: the picks over the whole pool when
  // both `picks_left` and `length` are above 0, nothing otherwise.
  CombinationSequences sequences() const;

  // All sequences whose next run starts with remaining[index]; the index must
  // be below the length of `remaining`.
  CombinationSequences pick(std::size_t index) const;
};

// Every completion of `chosen`: once `chosen` when it is complete, `chosen`
// extended by its last value when no pick is left, else the picks of new
// values followed by the repetition of the last value.
CombinationSequences combination_sequences(std::vector<std::uint64_t> chosen,
                                           std::vector<std::uint64_t> remaining,
                                           std::uint64_t picks_left, std::uint64_t length);

// A lazily produced sequence of sequences: a single one, or the pick part
// (built branch by branch as it is reached) followed by the repeat part.
class CombinationSequences : public PullRange<CombinationSequences> {
 public:
  using Sequence = std::vector<std::uint64_t>;

  static CombinationSequences single(Sequence s);
  static CombinationSequences empty();
  // The picks of `node` (when `with_picks`) followed by `repeat` (if any).
  static CombinationSequences concat(Combination node, bool with_picks,
                                     std::unique_ptr<CombinationSequences> repeat);

  std::optional<Sequence> next();

 private:
  std::optional<Sequence> single_;
  Combination node_;
  bool with_picks_ = false;
  std::size_t next_pick_ = 0;
  std::unique_ptr<CombinationSequences> current_pick_;
  std::unique_ptr<CombinationSequences> repeat_;
};

}  // namespace npu::utils
