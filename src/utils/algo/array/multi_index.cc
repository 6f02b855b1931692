#include "utils/algo/array/multi_index.h"

#include "utils/core/checked.h"
#include "utils/core/error.h"

namespace npu::utils {

std::uint64_t OffsetIter::skip(std::uint64_t n) {
  for (std::uint64_t taken = 0; taken < n; ++taken)
    if (!next()) return n - taken;
  return 0;
}

std::optional<std::uint64_t> OffsetIter::nth(std::uint64_t n) {
  if (skip(n) != 0) return std::nullopt;
  return next();
}

namespace array_detail {

std::optional<std::uint64_t> step_offset(std::span<const std::uint64_t> dims,
                                         std::span<const std::uint64_t> strides,
                                         std::span<std::uint64_t> index, bool& done) {
  if (done) return std::nullopt;
  std::uint64_t offset = 0;
  for (std::size_t a = 0; a < dims.size(); ++a)
    offset = checked_add(offset, checked_mul(index[a], strides[a]));
  std::size_t a = dims.size();
  for (;;) {
    if (a == 0) {
      done = true;
      break;
    }
    --a;
    if (index[a] + 1 < dims[a]) {
      ++index[a];
      break;
    }
    index[a] = 0;
  }
  return offset;
}

void check_rank(std::size_t dims, std::size_t strides) {
  if (dims != strides) [[unlikely]]
    panic("assertion `left == right` failed\n  left: {}\n right: {}", dims, strides);
}

}  // namespace array_detail

AnyRankIndexIter::AnyRankIndexIter(std::span<const std::uint64_t> dims,
                                   std::span<const std::uint64_t> strides) {
  array_detail::check_rank(dims.size(), strides.size());
  dims_.assign(dims.begin(), dims.end());
  strides_.assign(strides.begin(), strides.end());
  index_.assign(dims.size(), 0);
}

namespace {

template <std::size_t N>
std::unique_ptr<OffsetIter> make_fixed(std::span<const std::uint64_t> dims,
                                       std::span<const std::uint64_t> strides) {
  if constexpr (N > 12) {
    return std::make_unique<AnyRankIndexIter>(dims, strides);
  } else {
    if (dims.size() == N) return std::make_unique<FixedRankIndexIter<N>>(dims, strides);
    return make_fixed<N + 1>(dims, strides);
  }
}

}  // namespace

std::unique_ptr<OffsetIter> multi_index_iter(std::span<const std::uint64_t> dims,
                                             std::span<const std::uint64_t> strides) {
  array_detail::check_rank(dims.size(), strides.size());
  return make_fixed<0>(dims, strides);
}

}  // namespace npu::utils
