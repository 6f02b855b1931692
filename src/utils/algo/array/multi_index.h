#pragma once
// Offsets of every multi-index of a shape, in row-major order (last axis
// fastest): for each index the sum over the axes of index times stride. The
// iterator steps its multi-index like an odometer and recomputes the offset
// from the whole index at every step, every product and sum overflow-checked.
//
// An axis of length 0 is stepped like an axis of length 1, so a shape yields
// the product over its axes of max(length, 1) offsets: at least one, exactly
// one for rank 0.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace npu::utils {

class OffsetIter {
 public:
  virtual ~OffsetIter() = default;

  // The next offset, or nothing once the iteration is over (and on every call
  // after that).
  virtual std::optional<std::uint64_t> next() = 0;
  // The size estimate: at least 0, no upper bound.
  std::pair<std::uint64_t, std::optional<std::uint64_t>> size_hint() const {
    return {0, std::nullopt};
  }
  // Takes up to n steps, stopping when the iteration ends; returns how many of
  // the n steps were left untaken.
  std::uint64_t skip(std::uint64_t n);
  // Skips n offsets and returns the next one, or nothing when the iteration
  // ends first.
  std::optional<std::uint64_t> nth(std::uint64_t n);
};

namespace array_detail {
// One step over the multi-index `index` of `dims`: the offset of the index
// before the step, or nothing when `done` was set.
std::optional<std::uint64_t> step_offset(std::span<const std::uint64_t> dims,
                                         std::span<const std::uint64_t> strides,
                                         std::span<std::uint64_t> index, bool& done);
// Panics unless dims and strides have the same length.
void check_rank(std::size_t dims, std::size_t strides);
}  // namespace array_detail

// The iterator of a shape of rank N (0 to 12), its state held inline.
template <std::size_t N>
class FixedRankIndexIter final : public OffsetIter {
 public:
  FixedRankIndexIter(std::span<const std::uint64_t> dims, std::span<const std::uint64_t> strides) {
    array_detail::check_rank(dims.size(), N);
    array_detail::check_rank(strides.size(), N);
    for (std::size_t i = 0; i < N; ++i) {
      dims_[i] = dims[i];
      strides_[i] = strides[i];
    }
  }
  std::optional<std::uint64_t> next() override {
    return array_detail::step_offset(dims_, strides_, index_, done_);
  }

 private:
  std::array<std::uint64_t, N> dims_{};
  std::array<std::uint64_t, N> strides_{};
  std::array<std::uint64_t, N> index_{};
  bool done_ = false;
};

// The iterator of a shape of any rank, its state held in lists.
class AnyRankIndexIter final : public OffsetIter {
 public:
  AnyRankIndexIter(std::span<const std::uint64_t> dims, std::span<const std::uint64_t> strides);
  std::optional<std::uint64_t> next() override {
    return array_detail::step_offset(dims_, strides_, index_, done_);
  }

 private:
  std::vector<std::uint64_t> dims_;
  std::vector<std::uint64_t> strides_;
  std::vector<std::uint64_t> index_;
  bool done_ = false;
};

// The offset iterator of a shape: FixedRankIndexIter up to rank 12,
// AnyRankIndexIter above. Panics when dims and strides differ in length.
std::unique_ptr<OffsetIter> multi_index_iter(std::span<const std::uint64_t> dims,
                                             std::span<const std::uint64_t> strides);

}  // namespace npu::utils
