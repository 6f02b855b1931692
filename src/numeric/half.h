#pragma once
// The 16-bit floating-point types: `f16` (IEEE 754 half precision: 1 sign,
// 5 exponent, 10 mantissa bits) and `bf16` (bfloat16: the upper half of a
// single-precision value: 1 sign, 8 exponent, 7 mantissa bits).
//
// Narrowing rounds to nearest, ties to even; values past the largest finite
// value become infinities; a NaN stays a NaN with its quiet bit set and the
// upper bits of its payload kept. Widening is exact, except that a NaN gets
// its quiet bit. Narrowing a 64-bit float rounds once, directly to the 16-bit
// format. Equality compares values: NaN is unequal to everything, +0 equals
// -0.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace npu {

namespace half_detail {

// `x` rounded to single precision by rounding to odd: the value truncated
// toward zero with the lowest bit set when anything was dropped. Rounding the
// result once more to a format with at least two fewer significand bits
// (bfloat16, half precision) then gives the correctly rounded value of `x`.
constexpr std::uint32_t f64_to_f32_round_to_odd(double x) {
  if (x != x) return std::bit_cast<std::uint32_t>(static_cast<float>(x));
  double magnitude = x < 0 ? -x : x;
  constexpr double kMax = std::numeric_limits<float>::max();
  if (magnitude > kMax) {
    if (magnitude == std::numeric_limits<double>::infinity()) {
      return std::bit_cast<std::uint32_t>(static_cast<float>(x));
    }
    // Beyond the largest single: truncates to it, with dropped bits.
    return std::bit_cast<std::uint32_t>(x < 0 ? -std::numeric_limits<float>::max()
                                              : std::numeric_limits<float>::max());
  }
  float f = static_cast<float>(x);
  std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
  double back = static_cast<double>(f);
  if (back != x) {
    if ((back < 0 ? -back : back) > magnitude) --bits;  // step toward zero
    bits |= 1;
  }
  return bits;
}

}  // namespace half_detail

struct f16 {
  std::uint16_t bits = 0;

  constexpr f16() = default;
  static constexpr f16 from_bits(std::uint16_t b) {
    f16 r;
    r.bits = b;
    return r;
  }

  static constexpr f16 from_f32(float x) { return from_f32_bits(std::bit_cast<std::uint32_t>(x)); }
  static constexpr f16 from_f64(double x) {
    return from_f32_bits(half_detail::f64_to_f32_round_to_odd(x));
  }
  constexpr float to_f32() const;
  constexpr double to_f64() const { return to_f32(); }

  friend constexpr bool operator==(f16 a, f16 b) { return a.to_f32() == b.to_f32(); }

 private:
  static constexpr f16 from_f32_bits(std::uint32_t x);
};

struct bf16 {
  std::uint16_t bits = 0;

  constexpr bf16() = default;
  static constexpr bf16 from_bits(std::uint16_t b) {
    bf16 r;
    r.bits = b;
    return r;
  }

  static constexpr bf16 from_f32(float x) { return from_f32_bits(std::bit_cast<std::uint32_t>(x)); }
  static constexpr bf16 from_f64(double x) {
    return from_f32_bits(half_detail::f64_to_f32_round_to_odd(x));
  }
  constexpr float to_f32() const {
    std::uint32_t b = bits;
    if ((b & 0x7FFF) > 0x7F80) b |= 0x0040;  // NaN: quiet
    return std::bit_cast<float>(b << 16);
  }
  constexpr double to_f64() const { return to_f32(); }

  friend constexpr bool operator==(bf16 a, bf16 b) { return a.to_f32() == b.to_f32(); }

 private:
  static constexpr bf16 from_f32_bits(std::uint32_t x) {
    if ((x & 0x7FFFFFFF) > 0x7F800000) {
      return from_bits(static_cast<std::uint16_t>((x >> 16) | 0x0040));
    }
    constexpr std::uint32_t round_bit = 0x8000;
    std::uint32_t r = x >> 16;
    if ((x & round_bit) != 0 && (x & (3 * round_bit - 1)) != 0) ++r;
    return from_bits(static_cast<std::uint16_t>(r));
  }
};
static_assert(sizeof(f16) == 2 && sizeof(bf16) == 2);

constexpr f16 f16::from_f32_bits(std::uint32_t x) {
  std::uint32_t sign = x & 0x80000000u;
  std::uint32_t exp = x & 0x7F800000u;
  std::uint32_t man = x & 0x007FFFFFu;
  auto half_sign = static_cast<std::uint16_t>(sign >> 16);
  if (exp == 0x7F800000u) {
    if (man != 0) {
      return from_bits(static_cast<std::uint16_t>(half_sign | 0x7E00 | (man >> 13)));
    }
    return from_bits(static_cast<std::uint16_t>(half_sign | 0x7C00));
  }
  int half_exp = static_cast<int>(exp >> 23) - 127 + 15;
  if (half_exp >= 0x1F) return from_bits(static_cast<std::uint16_t>(half_sign | 0x7C00));
  if (half_exp <= 0) {
    if (14 - half_exp > 24) return from_bits(half_sign);
    man |= 0x00800000u;
    std::uint32_t half_man = man >> (14 - half_exp);
    std::uint32_t round_bit = 1u << (13 - half_exp);
    if ((man & round_bit) != 0 && (man & (3 * round_bit - 1)) != 0) ++half_man;
    return from_bits(static_cast<std::uint16_t>(half_sign | half_man));
  }
  std::uint32_t r = (static_cast<std::uint32_t>(half_exp) << 10) | (man >> 13);
  constexpr std::uint32_t round_bit = 0x1000;
  if ((man & round_bit) != 0 && (man & (3 * round_bit - 1)) != 0) ++r;  // may carry to inf
  return from_bits(static_cast<std::uint16_t>(half_sign | r));
}

constexpr float f16::to_f32() const {
  std::uint32_t sign = static_cast<std::uint32_t>(bits & 0x8000) << 16;
  std::uint32_t exp = bits & 0x7C00;
  std::uint32_t man = bits & 0x03FF;
  if (exp == 0x7C00) {
    if (man == 0) return std::bit_cast<float>(sign | 0x7F800000u);
    return std::bit_cast<float>(sign | 0x7FC00000u | (man << 13));
  }
  if (exp == 0) {
    // Zero or subnormal: man x 2^-24, exact in single precision.
    float v = static_cast<float>(man) * 5.9604644775390625e-08f;
    return sign ? -v : v;
  }
  return std::bit_cast<float>(sign | ((exp + ((127 - 15) << 10)) << 13) | (man << 13));
}

// Text form: the value in the plain decimal form of a real number.
void npu_display(std::string& out, f16 v);
void npu_debug(std::string& out, f16 v);
void npu_display(std::string& out, bf16 v);
void npu_debug(std::string& out, bf16 v);

}  // namespace npu
