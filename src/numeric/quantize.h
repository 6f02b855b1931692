#pragma once
// Conversion of single real numbers to and from the integer codes of the
// quantized element types. A code q with zero point z and scale s stands for
// the real number (q - z) x s.
//
// `quantize<T>(value, zero_point, scale)`, T one of uint8_t, int8_t, int16_t,
// int32_t and i4:
//   1. the scale must be finite and not zero, else the stop
//      "abnormal scale: <scale>" (plain decimal form: 0, -0, NaN, inf, -inf);
//   2. +inf gives T's largest code, -inf its smallest;
//   3. value / scale is rounded half away from zero and saturated to signed
//      32 bits (NaN gives 0);
//   4. the zero point is added with 32-bit saturation;
//   5. the sum is clamped to T's codes.
// `dequantize(code, zero_point, scale)`: the same scale check, then
// (code - zero point) in signed 32-bit arithmetic (overflow stops) times the
// scale. For the floating-point types (f32, f64, bf16, f8_e4, f8_e5) it
// ignores zero point and scale and widens the value.
//
// Both run once per tensor element, so they are defined here, inline.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "numeric/float8.h"
#include "numeric/half.h"
#include "numeric/int4.h"
#include "utils/core/checked.h"

namespace npu {

// The integer code types of quantized data.
template <typename T>
concept QuantCode = std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t> ||
    std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, i4>;

// Smallest and largest code of a code type.
template <QuantCode T>
struct CodeRange {
  static constexpr std::int32_t min = std::numeric_limits<T>::min();
  static constexpr std::int32_t max = std::numeric_limits<T>::max();
};
template <>
struct CodeRange<i4> {
  static constexpr std::int32_t min = i4::kMin;
  static constexpr std::int32_t max = i4::kMax;
};

namespace quantize_detail {

[[noreturn]] void abnormal_scale(double scale);

inline void check_scale(double scale) {
  if (!(std::fabs(scale) < std::numeric_limits<double>::infinity()) || scale == 0.0) [[unlikely]] {
    abnormal_scale(scale);
  }
}

}  // namespace quantize_detail

namespace quantize_detail {

// x rounded half away from zero, as a 64-bit integer clamped to +-2^32 (so
// that saturating it to 32 bits afterwards gives the saturated rounding of x);
// NaN gives 0. Without branches: on quantization paths the side of a half on
// which a value falls, and whether it saturates, are data, not pattern.
inline std::int64_t round_clamped(double x) {
  constexpr double kLimit = 4294967296.0;
  double c = x != x ? 0.0 : x;
  c = c < -kLimit ? -kLimit : c;
  c = c > kLimit ? kLimit : c;
  auto t = static_cast<std::int64_t>(c);  // exact: |c| <= 2^32
  double fraction = c - static_cast<double>(t);
  return t + static_cast<std::int64_t>(fraction >= 0.5) -
         static_cast<std::int64_t>(fraction <= -0.5);
}

inline std::int64_t clamp64(std::int64_t v, std::int64_t lo, std::int64_t hi) {
  v = v < lo ? lo : v;
  return v > hi ? hi : v;
}

}  // namespace quantize_detail

// `x` rounded to an integer, halves away from zero, saturated to the signed
// 32-bit range; NaN gives 0.
inline std::int32_t round_to_i32_saturating(double x) {
  return static_cast<std::int32_t>(quantize_detail::clamp64(
      quantize_detail::round_clamped(x), std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max()));
}

// a + b, saturated at the signed 32-bit limits.
inline std::int32_t saturating_add_i32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(quantize_detail::clamp64(
      static_cast<std::int64_t>(a) + b, std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max()));
}

template <QuantCode T>
inline T quantize(double value, std::int32_t zero_point, double scale) {
  using namespace quantize_detail;
  check_scale(scale);
  constexpr std::int64_t lo = CodeRange<T>::min;
  constexpr std::int64_t hi = CodeRange<T>::max;
  constexpr std::int64_t i32_min = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t i32_max = std::numeric_limits<std::int32_t>::max();
  // The quotient rounds and saturates to 32 bits before the zero point is
  // added; the sum saturates to 32 bits and is then clamped to T's codes.
  std::int64_t r = clamp64(round_clamped(value / scale), i32_min, i32_max);
  std::int64_t s = clamp64(zero_point + r, lo, hi);
  // Infinite values give the extreme codes whatever the sign of the scale.
  constexpr double inf = std::numeric_limits<double>::infinity();
  s = value == inf ? hi : s;
  s = value == -inf ? lo : s;
  if constexpr (std::is_same_v<T, i4>) {
    return i4(static_cast<std::int32_t>(s));
  } else {
    return static_cast<T>(s);
  }
}

template <QuantCode T>
inline double dequantize(T code, std::int32_t zero_point, double scale) {
  quantize_detail::check_scale(scale);
  std::int32_t difference;
  if constexpr (std::is_same_v<T, std::uint8_t>) {
    // The code plus the negated zero point.
    auto sum = try_add<std::int32_t>(code, checked_neg(zero_point));
    if (!sum) [[unlikely]]
      panic_missing();
    difference = *sum;
  } else if constexpr (std::is_same_v<T, i4>) {
    difference = checked_sub(code.to_i32(), zero_point);
  } else {
    difference = checked_sub<std::int32_t>(code, zero_point);
  }
  return static_cast<double>(difference) * scale;
}

// Floating-point data: the value itself, widened; zero point and scale play
// no part.
inline double dequantize(float value, std::int32_t, double) {
  return value;
}
inline double dequantize(double value, std::int32_t, double) {
  return value;
}
inline double dequantize(bf16 value, std::int32_t, double) {
  return value.to_f64();
}
inline double dequantize(f8_e4 value, std::int32_t, double) {
  return value.to_f64();
}
inline double dequantize(f8_e5 value, std::int32_t, double) {
  return value.to_f64();
}

}  // namespace npu
