#pragma once
// Cursors: copyable, resumable sequences whose `next()` answers the next value
// or nothing at the end. A copy continues from where the copied cursor stands,
// which is what the product iterator needs to rewind an input. (Copy
// construction is enough: cursors holding capturing lambdas are not
// assignable.)

#include <concepts>
#include <cstdint>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>

namespace npu::utils {

template <typename C>
concept Cursor = std::copy_constructible<C> && requires(C& c) {
  c.next();
  typename decltype(c.next())::value_type;
  { c.next().has_value() } -> std::convertible_to<bool>;
};

template <Cursor C>
using CursorValue = typename decltype(std::declval<C&>().next())::value_type;

// The half-open range of indices [begin, end).
struct IndexRange {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;

  std::optional<std::uint64_t> next() {
    if (begin >= end) return std::nullopt;
    return begin++;
  }
};

// The elements of a random-access view, by value.
template <std::ranges::random_access_range V>
requires std::ranges::view<V> && std::ranges::sized_range<V>
struct ViewCursor {
  V view;
  std::size_t position = 0;

  std::optional<std::ranges::range_value_t<V>> next() {
    if (position >= std::ranges::size(view)) return std::nullopt;
    return std::ranges::begin(view)[static_cast<std::ptrdiff_t>(position++)];
  }
};
template <typename R>
ViewCursor(R&&, std::size_t = 0) -> ViewCursor<std::views::all_t<R>>;

// The values of a cursor that pass a predicate.
template <Cursor C, std::copy_constructible P>
struct FilterCursor {
  C inner;
  P predicate;

  std::optional<CursorValue<C>> next() {
    while (auto v = inner.next()) {
      if (predicate(*v)) return v;
    }
    return std::nullopt;
  }
};

// The values of a cursor mapped by a function.
template <Cursor C, std::copy_constructible F>
struct MapCursor {
  C inner;
  F function;

  auto next() -> std::optional<std::invoke_result_t<F&, CursorValue<C>>> {
    if (auto v = inner.next()) return function(std::move(*v));
    return std::nullopt;
  }
};

}  // namespace npu::utils
