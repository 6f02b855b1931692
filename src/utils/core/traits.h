#pragma once
// Type traits shared by the generic text, hash and stored-form writers, and
// the position of a type among the alternatives of a variant.

#include <cstddef>
#include <memory>
#include <optional>
#include <ranges>
#include <type_traits>
#include <variant>

namespace npu {
template <typename T>
class Box;
}  // namespace npu

namespace npu::traits {

template <typename T>
struct is_optional : std::false_type {};
template <typename T>
struct is_optional<std::optional<T>> : std::true_type {};

template <typename T>
struct is_variant : std::false_type {};
template <typename... T>
struct is_variant<std::variant<T...>> : std::true_type {};

// The value an owning or shared pointer holds (void for other types).
template <typename T>
struct pointee {
  using type = void;
};
template <typename T>
struct pointee<std::unique_ptr<T>> {
  using type = T;
};
template <typename T>
struct pointee<std::shared_ptr<T>> {
  using type = std::remove_const_t<T>;
};
template <typename T>
struct pointee<Box<T>> {
  using type = T;
};
template <typename T>
concept PointerLike = !std::is_void_v<typename pointee<T>::type>;

template <typename T>
concept MapLike = std::ranges::range<T> && requires {
  typename T::key_type;
  typename T::mapped_type;
};
template <typename T>
concept SetLike = std::ranges::range<T> && requires {
  typename T::key_type;
} && !MapLike<T>;
// Hash containers, whose iteration order says nothing.
template <typename T>
concept Unordered = requires {
  typename T::hasher;
};

namespace detail {
// The position of T in Ts, or sizeof...(Ts) when T is not there exactly once.
template <typename T, typename... Ts>
consteval std::size_t index_in_pack() {
  constexpr bool matches[] = {std::is_same_v<T, Ts>..., false};
  std::size_t found = sizeof...(Ts);
  std::size_t count = 0;
  for (std::size_t i = 0; i < sizeof...(Ts); ++i) {
    if (matches[i]) {
      found = i;
      ++count;
    }
  }
  return count == 1 ? found : sizeof...(Ts);
}
template <typename V, typename T>
struct variant_position;
template <typename T, typename... Ts>
struct variant_position<std::variant<Ts...>, T> {
  static constexpr std::size_t value = index_in_pack<T, Ts...>();
};
template <typename V, typename T>
struct variant_index_of {
  static constexpr std::size_t value = variant_position<V, T>::value;
  static_assert(value < std::variant_size_v<V>,
                "the type is not exactly one alternative of the variant");
};
}  // namespace detail

// Whether T is exactly one of the alternatives of the variant V.
template <typename V, typename T>
concept VariantAlternative = detail::variant_position<std::remove_cvref_t<V>, T>::value <
                             std::variant_size_v<std::remove_cvref_t<V>>;

// The index of the alternative T of the variant V (what `V::index()` answers
// when V holds a T), so that code testing the index says which alternative it
// means and follows when the alternatives are reordered. T must be exactly one
// of V's alternatives; V may be a const or reference type.
//
//   switch (v.index()) { case variant_index<decltype(v), Foo>: ... }
template <typename V, typename T>
inline constexpr std::size_t variant_index =
    detail::variant_index_of<std::remove_cvref_t<V>, T>::value;

}  // namespace npu::traits
