#include "utils/algo/permutation.h"

#include "utils/core/text.h"

namespace npu::utils {

bool is_permutation(std::span<const std::uint64_t> positions) {
  std::vector<bool> seen(positions.size(), false);
  for (std::uint64_t p : positions) {
    if (p >= positions.size() || seen[p]) return false;
    seen[p] = true;
  }
  return true;
}

Result<Permutation> Permutation::create(std::span<const std::uint64_t> positions) {
  if (!is_permutation(positions)) return fail("invalid permutation");
  return Permutation{{positions.begin(), positions.end()}};
}

Result<Permutation> Permutation::checked_sequences(std::vector<std::uint64_t> p,
                                                   std::size_t from_len) {
  if (!is_permutation(p)) return fail("invalid permutation({})", dbg(p));
  if (from_len != p.size()) {
    return fail("different length of sequences: from_len ({}) != permutation.len() ({})", from_len,
                p.size());
  }
  return Permutation{std::move(p)};
}

Permutation Permutation::inverse() const {
  std::vector<std::uint64_t> q(positions.size(), 0);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    check_index(positions[i], q.size());
    q[positions[i]] = i;
  }
  return Permutation{std::move(q)};
}

std::pair<bool, std::size_t> Permutation::as_rotation() const {
  std::size_t n = positions.size();
  if (n == 0) return {true, 0};
  std::size_t k = 0;
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t before = positions[(i + n - 1) % n];
    if (positions[i] < before) {
      k = i;
      break;
    }
  }
  for (std::size_t step = 1; step < n; ++step) {
    std::uint64_t prev = positions[(k + step - 1) % n];
    if (positions[(k + step) % n] != prev + 1) return {false, k};
  }
  return {true, k};
}

}  // namespace npu::utils
