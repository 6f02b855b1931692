#pragma once
// Strong indices: `Index<Tag, T>` is a position held as the unsigned integer
// type T, of a kind named by its tag, so that an index of one kind (a tensor,
// a graph node, an axis) cannot stand where another kind is expected.
//
//   struct TensorIndexTag {
//     static constexpr std::string_view name = "TensorIndex";
//   };
//   using TensorIndex = Index<TensorIndexTag, std::uint64_t>;
//
// An index is a one-field tuple record named by its tag, so every form of the
// record facility applies unchanged: debug text `TensorIndex(3)`, stored form
// the bare integer, the record's hash. Its display text is the bare number
// ("3"), and indices of one kind order by value. Indices are made explicitly
// (`TensorIndex(3)`, `TensorIndex::try_from(position)`); they never convert
// from or to plain integers on their own.

#include <compare>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "utils/core/checked.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

// A tag names the kind of index in its debug text.
template <typename Tag>
concept IndexTag = requires {
  { Tag::name } -> std::convertible_to<std::string_view>;
};

template <IndexTag Tag, std::unsigned_integral T>
struct Index {
  static_assert(sizeof(T) <= sizeof(std::size_t), "an index must fit a machine word");

  using tag_type = Tag;
  using value_type = T;

  T value = 0;
  NPU_TUPLE_NAMED(Index, Tag::name, value)

  constexpr Index() = default;
  constexpr explicit Index(T v) : value(v) {}

  // The index at a position of any integer type; a position outside the range
  // of T is the error "out of range integral type conversion attempted".
  template <std::integral P>
  static Result<Index> try_from(P position) {
    if (!std::in_range<T>(position)) return fail("out of range integral type conversion attempted");
    return Index(static_cast<T>(position));
  }

  // The position, for subscripting a list.
  constexpr std::size_t index() const { return value; }

  // The index n places further; beyond the largest T it stops with "attempt
  // to add with overflow".
  constexpr Index add(T n) const { return Index(checked_add(value, n)); }

  friend constexpr auto operator<=>(Index a, Index b) { return a.value <=> b.value; }
};

// Display text: the bare number.
template <IndexTag Tag, std::unsigned_integral T>
void npu_display(std::string& out, const Index<Tag, T>& i) {
  out += std::to_string(i.value);
}

}  // namespace npu
