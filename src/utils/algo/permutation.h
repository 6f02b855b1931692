#pragma once
// Reorderings of n positions.
//
// Entry i of a permutation is the old position of the item that goes to place
// i: applying P to x gives y[i] = x[P[i]], and an array permuted with P takes
// old axis P[i] as its axis i. Built from two sequences, to[i] = from[P[i]].
//
//   from n, c, h, w and to n, h, w, c give Permutation([0, 2, 3, 1]).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu::utils {

// Whether the positions hold each of 0, 1, ..., n-1 exactly once (the empty
// list is a permutation).
bool is_permutation(std::span<const std::uint64_t> positions);

namespace permutation_detail {

// The elements of a sequence walked once, each paired with its index; held by
// address when the sequence yields references, by value otherwise.
template <typename R>
auto indexed_elements(R&& range) {
  using Ref = std::ranges::range_reference_t<R>;
  if constexpr (std::is_lvalue_reference_v<Ref>) {
    std::vector<std::pair<std::uint64_t, std::remove_reference_t<Ref>*>> out;
    std::uint64_t i = 0;
    for (auto&& e : range) out.emplace_back(i++, &e);
    return out;
  } else {
    std::vector<std::pair<std::uint64_t, std::ranges::range_value_t<R>>> out;
    std::uint64_t i = 0;
    for (auto&& e : range) out.emplace_back(i++, std::move(e));
    return out;
  }
}

template <typename Stored>
decltype(auto) element(const Stored& s) {
  if constexpr (std::is_pointer_v<Stored>) {
    return *s;
  } else {
    return (s);
  }
}

// Removes the first entry of `work` equal to x and answers its index.
template <typename W, typename X>
std::optional<std::uint64_t> take_match(W& work, const X& x) {
  for (auto it = work.begin(); it != work.end(); ++it) {
    if (element(it->second) == x) {
      std::uint64_t index = it->first;
      work.erase(it);
      return index;
    }
  }
  return std::nullopt;
}

}  // namespace permutation_detail

struct Permutation {
  std::vector<std::uint64_t> positions;
  NPU_TUPLE(Permutation, positions)

  // The permutation holding `positions`, or "invalid permutation".
  static Result<Permutation> create(std::span<const std::uint64_t> positions);

  // The permutation of the elements of `to` matched in `from` (first unmatched
  // equal element wins), skipping elements of `to` without a match; "invalid
  // permutation" when the matched positions are not 0..m-1 in some order.
  template <std::ranges::input_range From, std::ranges::input_range To>
  static Result<Permutation> create(From&& from, To&& to) {
    auto work = permutation_detail::indexed_elements(std::forward<From>(from));
    std::vector<std::uint64_t> p;
    for (auto&& x : to) {
      if (auto index = permutation_detail::take_match(work, x)) p.push_back(*index);
    }
    if (!p.empty() && !is_permutation(p)) return fail("invalid permutation");
    return Permutation{std::move(p)};
  }

  // The permutation that maps `from` onto `to` (to[i] = from[P[i]]); both must
  // hold the same elements counted with multiplicity. Errors, in this order:
  // "incompatible sequences", "invalid permutation([..])", "different length
  // of sequences: from_len (n) != permutation.len() (m)".
  template <std::ranges::input_range From, std::ranges::input_range To>
  static Result<Permutation> from_sequences(From&& from, To&& to) {
    auto work = permutation_detail::indexed_elements(std::forward<From>(from));
    std::size_t from_len = work.size();
    std::vector<std::uint64_t> p;
    for (auto&& x : to) {
      auto index = permutation_detail::take_match(work, x);
      if (!index) return fail("incompatible sequences");
      p.push_back(*index);
    }
    return checked_sequences(std::move(p), from_len);
  }

  std::size_t size() const { return positions.size(); }
  std::uint64_t operator[](std::size_t i) const { return positions[i]; }

  // q with q[p[i]] = i; a position not below the length stops.
  Permutation inverse() const;

  // Whether the permutation is a cyclic rotation of 0..n-1, and the position
  // k at which it starts over (the position of 0 for a rotation).
  std::pair<bool, std::size_t> as_rotation() const;

  // Reorders `list` so that element i is the one that stood at P[i], by
  // exchanges along the cycles of P; a position outside the list stops.
  template <std::ranges::random_access_range List>
  void apply_in_place(List&& list) const {
    std::size_t n = positions.size();
    if (n == 0) return;
    std::size_t len = std::ranges::size(list);
    auto it = std::ranges::begin(list);
    auto at = [&](std::uint64_t i) {
      check_index(i, len);
      return it + static_cast<std::ptrdiff_t>(i);
    };
    std::vector<bool> visited(n, false);
    for (std::size_t i = 0; i < n; ++i) {
      if (visited[i]) continue;
      std::uint64_t cur = i;
      std::uint64_t next = positions[i];
      while (true) {
        check_index(next, n);
        if (visited[next]) break;
        visited[cur] = true;
        std::ranges::iter_swap(at(cur), at(next));
        cur = next;
        next = positions[next];
      }
    }
  }

 private:
  static Result<Permutation> checked_sequences(std::vector<std::uint64_t> p, std::size_t from_len);
};

// The same as Permutation::apply_in_place.
template <std::ranges::random_access_range List>
void apply_permutation_in_place(const Permutation& p, List&& list) {
  p.apply_in_place(std::forward<List>(list));
}

}  // namespace npu::utils
