#include "alu/fixed_point.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "utils/core/checked.h"

namespace npu::alu {

namespace {
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
}  // namespace

std::int32_t saturating_rounding_doubling_high_mul(std::int32_t a, std::int32_t b) {
  if (a == kMin && b == kMin) return kMax;
  std::int64_t p = static_cast<std::int64_t>(a) * b;
  std::int64_t nudge = p >= 0 ? (std::int64_t{1} << 30) : 1 - (std::int64_t{1} << 30);
  return static_cast<std::int32_t>((p + nudge) / (std::int64_t{1} << 31));
}

std::int32_t rounding_shift_right(std::int32_t x, std::uint32_t exponent) {
  if (exponent >= 32) panic("exponent({}) should be less than bit_len({})", exponent, 32);
  std::int32_t mask = static_cast<std::int32_t>((std::uint32_t{1} << exponent) - 1);
  std::int32_t remainder = x & mask;
  std::int32_t threshold = (mask >> 1) + (x < 0 ? 1 : 0);
  return (x >> exponent) + (remainder > threshold ? 1 : 0);
}

std::int32_t saturating_left_shift(std::int32_t x, std::uint32_t k) {
  std::int32_t threshold = static_cast<std::int32_t>((std::uint32_t{1} << (31 - k)) - 1);
  if (x > threshold) return kMax;
  if (x < -threshold) return kMin;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) << k);
}

std::pair<std::int32_t, std::int8_t> quantize_multiplier(double real) {
  if (real == 0.0) return {0, 0};
  double mantissa = real;
  int exponent = 0;
  if (std::isfinite(real)) mantissa = std::frexp(real, &exponent);
  double scaled = std::round(mantissa * 2147483648.0);  // halves away from zero
  std::int64_t q;
  if (std::isnan(scaled)) {
    q = 0;
  } else if (scaled >= 9223372036854775808.0) {
    q = std::numeric_limits<std::int64_t>::max();
  } else if (scaled < -9223372036854775808.0) {
    q = std::numeric_limits<std::int64_t>::min();
  } else {
    q = static_cast<std::int64_t>(scaled);
  }
  if (q > (std::int64_t{1} << 31)) panic("assertion failed: q <= (1 << 31)");
  if (q == (std::int64_t{1} << 31)) {
    q = std::int64_t{1} << 30;
    ++exponent;
  }
  if (exponent < -31) {
    q = 0;
    exponent = 0;
  }
  return {narrow<std::int32_t>(q), narrow<std::int8_t>(exponent)};
}

std::int32_t multiply_by_quantized_multiplier(std::int32_t x, std::int32_t multiplier,
                                              std::int8_t shift) {
  std::int32_t wide_shift = checked_neg(shift);  // -128 stops
  std::uint32_t left = shift > 0 ? static_cast<std::uint32_t>(shift) : 0;
  std::uint32_t right = wide_shift > 0 ? static_cast<std::uint32_t>(wide_shift) : 0;
  if (left >= 64) panic("attempt to shift left with overflow");
  std::int64_t v = x;
  if (left != 0 && x != 0) {
    std::int64_t scaled;
    if (left >= 63 || __builtin_mul_overflow(v, std::int64_t{1} << left, &scaled)) {
      v = x > 0 ? std::numeric_limits<std::int64_t>::max()
                : std::numeric_limits<std::int64_t>::min();
    } else {
      v = scaled;
    }
  }
  std::int32_t clamped = static_cast<std::int32_t>(std::clamp<std::int64_t>(v, kMin, kMax));
  return rounding_shift_right(saturating_rounding_doubling_high_mul(clamped, multiplier), right);
}

std::uint8_t count_leading_sign_bits(std::int32_t x) {
  if (x > 0) return static_cast<std::uint8_t>(std::countl_zero(static_cast<std::uint32_t>(x)) - 1);
  if (x == 0) return 31;
  if (x == kMin) return 0;
  return static_cast<std::uint8_t>(std::countl_zero(~static_cast<std::uint32_t>(x)) - 1);
}

Result<std::pair<std::int32_t, std::int32_t>> reciprocal_fixed(std::int32_t x,
                                                               std::int32_t integer_bits) {
  if (x == 0) return fail("x should be nonzero");
  std::int32_t a = x < 0 ? checked_neg(x) : x;
  auto h = static_cast<std::int32_t>(std::countl_zero(static_cast<std::uint32_t>(a)));
  std::int32_t g = checked_sub(integer_bits, h);
  std::uint32_t n = static_cast<std::uint32_t>(a) << h;
  auto d = static_cast<std::int32_t>(n >> 1);
  constexpr std::int32_t kFortyEightSeventeenths = 1515870810;       // Q2.29
  constexpr std::int32_t kMinusThirtyTwoSeventeenths = -1010580540;  // Q2.29
  constexpr std::int32_t kOne = std::int32_t{1} << 29;               // Q2.29
  std::int32_t y = checked_add(kFortyEightSeventeenths, saturating_rounding_doubling_high_mul(
                                                            d, kMinusThirtyTwoSeventeenths));
  for (int i = 0; i < 3; ++i) {
    std::int32_t p = saturating_rounding_doubling_high_mul(d, y);
    std::int32_t o = checked_sub(kOne, p);
    std::int32_t c = saturating_left_shift(saturating_rounding_doubling_high_mul(y, o), 2);
    y = checked_add(y, c);
  }
  std::int32_t r = saturating_left_shift(y, 1);
  return std::pair{x > 0 ? r : checked_neg(r), g};
}

}  // namespace npu::alu
