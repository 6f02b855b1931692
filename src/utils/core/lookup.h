#pragma once
// Lookups that answer an error report instead of stopping when the key or
// index is missing, so that a missing tensor or operator reaches the caller
// as a readable message:
//
//   Result<const Tensor*> t = try_get(tensors, TensorIndex{12});
//   // no element exists for TensorIndex(12)
//   // index out of bounds: the len is 4 but the index is OperatorIndex(9)
//
// Typed indices give their position through `index()` or, for a one-field
// tuple record such as TensorIndex, through that field.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <ranges>
#include <type_traits>

#include "utils/core/checked.h"
#include "utils/core/error.h"
#include "utils/core/record.h"
#include "utils/core/text.h"

namespace npu::utils {

namespace lookup_detail {

template <typename I>
std::uint64_t position(const I& index) {
  if constexpr (std::is_integral_v<I>) {
    // A negative plain index is out of bounds of every list.
    if constexpr (std::is_signed_v<I>) {
      if (index < 0) return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(index);
  } else if constexpr (requires { index.index(); }) {
    return static_cast<std::uint64_t>(index.index());
  } else {
    static_assert(record::Record<I> && record::field_count<I> == 1,
                  "a typed index wraps one integer");
    std::uint64_t p = 0;
    record::for_each_field(index, [&](std::string_view, const auto& v) { p = position(v); });
    return p;
  }
}

}  // namespace lookup_detail

// The value of `key` in a map, or "no element exists for <key debug text>".
template <typename Map, typename Key>
Result<const typename Map::mapped_type*> try_get(const Map& map, const Key& key) {
  auto it = map.find(key);
  if (it == map.end()) [[unlikely]]
    return fail("no element exists for {}", dbg(key));
  return &it->second;
}

// The same, for changing the value.
template <typename Map, typename Key>
Result<typename Map::mapped_type*> try_get_mut(Map& map, const Key& key) {
  auto it = map.find(key);
  if (it == map.end()) [[unlikely]]
    return fail("no element exists for {}", dbg(key));
  return &it->second;
}

// The element at the index's position in a vector or span (mutable when the
// list is), or "index out of bounds: the len is <n> but the index is <index
// debug text>".
template <typename List, typename Index>
auto try_index(List&& list, const Index& index)
    -> Result<std::remove_reference_t<decltype(*std::ranges::data(list))>*> {
  std::uint64_t p = lookup_detail::position(index);
  std::size_t len = std::ranges::size(list);
  if (p >= len) [[unlikely]]
    return fail("index out of bounds: the len is {} but the index is {}", len, dbg(index));
  return std::ranges::data(list) + p;
}

}  // namespace npu::utils
