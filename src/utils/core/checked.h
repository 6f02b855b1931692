#pragma once
// Overflow-checked integer arithmetic. Each helper panics with the message of
// the failed operation instead of wrapping, so that sizes, offsets and counts
// taken from model files or callers can never silently overflow.

#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "utils/core/error.h"

namespace npu {

namespace checked_detail {
[[noreturn]] void overflow(const char* message);
}  // namespace checked_detail

template <std::integral T>
constexpr T checked_add(T a, std::type_identity_t<T> b) {
  T r;
  if (__builtin_add_overflow(a, b, &r)) [[unlikely]]
    checked_detail::overflow("attempt to add with overflow");
  return r;
}

template <std::integral T>
constexpr T checked_sub(T a, std::type_identity_t<T> b) {
  T r;
  if (__builtin_sub_overflow(a, b, &r)) [[unlikely]]
    checked_detail::overflow("attempt to subtract with overflow");
  return r;
}

template <std::integral T>
constexpr T checked_mul(T a, std::type_identity_t<T> b) {
  T r;
  if (__builtin_mul_overflow(a, b, &r)) [[unlikely]]
    checked_detail::overflow("attempt to multiply with overflow");
  return r;
}

template <std::integral T>
constexpr T checked_div(T a, std::type_identity_t<T> b) {
  if (b == 0) [[unlikely]]
    checked_detail::overflow("attempt to divide by zero");
  if constexpr (std::is_signed_v<T>) {
    if (a == std::numeric_limits<T>::min() && b == -1) [[unlikely]]
      checked_detail::overflow("attempt to divide with overflow");
  }
  return static_cast<T>(a / b);
}

template <std::integral T>
constexpr T checked_rem(T a, std::type_identity_t<T> b) {
  if (b == 0) [[unlikely]]
    checked_detail::overflow("attempt to calculate the remainder with a divisor of zero");
  if constexpr (std::is_signed_v<T>) {
    if (a == std::numeric_limits<T>::min() && b == -1) [[unlikely]]
      checked_detail::overflow("attempt to calculate the remainder with overflow");
  }
  return static_cast<T>(a % b);
}

template <std::signed_integral T>
constexpr T checked_neg(T a) {
  if (a == std::numeric_limits<T>::min()) [[unlikely]]
    checked_detail::overflow("attempt to negate with overflow");
  return static_cast<T>(-a);
}

// Non-panicking forms: nothing on overflow.
template <std::integral T>
constexpr std::optional<T> try_add(T a, std::type_identity_t<T> b) {
  T r;
  if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
  return r;
}
template <std::integral T>
constexpr std::optional<T> try_sub(T a, std::type_identity_t<T> b) {
  T r;
  if (__builtin_sub_overflow(a, b, &r)) return std::nullopt;
  return r;
}
template <std::integral T>
constexpr std::optional<T> try_mul(T a, std::type_identity_t<T> b) {
  T r;
  if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
  return r;
}

// Converts between integer types; a value out of the target's range panics.
template <std::integral To, std::integral From>
constexpr To narrow(From v) {
  if (!std::in_range<To>(v)) [[unlikely]]
    checked_detail::overflow("called `Result::unwrap()` on an `Err` value: TryFromIntError(())");
  return static_cast<To>(v);
}

template <std::integral To, std::integral From>
constexpr std::optional<To> try_narrow(From v) {
  if (!std::in_range<To>(v)) return std::nullopt;
  return static_cast<To>(v);
}

}  // namespace npu
