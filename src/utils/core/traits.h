#pragma once
// Type traits shared by the generic text, hash and stored-form writers.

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

}  // namespace npu::traits
