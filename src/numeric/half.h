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
#include <string>

namespace npu {

namespace half_detail {

// The bits of a 16-bit float with DE exponent and DM mantissa bits nearest
// to the double with bits `x` (ties to even; past the largest finite value
// infinity; a NaN keeps its sign and upper payload bits and gets its quiet
// bit). One rounding, straight from the double's bits.
template <int DE, int DM>
constexpr std::uint16_t narrow_f64(std::uint64_t x) {
  constexpr int kBias = (1 << (DE - 1)) - 1;
  constexpr std::uint64_t kInf = ((std::uint64_t{1} << DE) - 1) << DM;
  const std::uint64_t sign = (x >> 48) & 0x8000;
  const std::uint64_t exp = (x >> 52) & 0x7FF;
  std::uint64_t man = x & ((std::uint64_t{1} << 52) - 1);
  if (exp == 0x7FF) {
    if (man == 0) return static_cast<std::uint16_t>(sign | kInf);
    return static_cast<std::uint16_t>(sign | kInf | (std::uint64_t{1} << (DM - 1)) |
                                      (man >> (52 - DM)));
  }
  const int e = static_cast<int>(exp) - 1023 + kBias;
  if (e >= (1 << DE) - 1) return static_cast<std::uint16_t>(sign | kInf);
  std::uint64_t r;
  std::uint64_t round_bit;
  if (e <= 0) {
    // Subnormal result (and zero for the double's own subnormals).
    const int shift = 52 - DM + 1 - e;
    if (shift > 53) return static_cast<std::uint16_t>(sign);
    man |= std::uint64_t{1} << 52;
    r = man >> shift;
    round_bit = std::uint64_t{1} << (shift - 1);
  } else {
    r = (static_cast<std::uint64_t>(e) << DM) | (man >> (52 - DM));
    round_bit = std::uint64_t{1} << (52 - DM - 1);
  }
  // The increment may carry into the exponent, up to infinity.
  r += static_cast<std::uint64_t>(((man & round_bit) != 0) & ((man & (3 * round_bit - 1)) != 0));
  return static_cast<std::uint16_t>(sign | r);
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
    return from_bits(half_detail::narrow_f64<5, 10>(std::bit_cast<std::uint64_t>(x)));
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
    return from_bits(half_detail::narrow_f64<8, 7>(std::bit_cast<std::uint64_t>(x)));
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
    r += static_cast<std::uint32_t>(((x & round_bit) != 0) & ((x & (3 * round_bit - 1)) != 0));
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
    half_man +=
        static_cast<std::uint32_t>(((man & round_bit) != 0) & ((man & (3 * round_bit - 1)) != 0));
    return from_bits(static_cast<std::uint16_t>(half_sign | half_man));
  }
  std::uint32_t r = (static_cast<std::uint32_t>(half_exp) << 10) | (man >> 13);
  constexpr std::uint32_t round_bit = 0x1000;
  // The increment may carry into the exponent, up to infinity.
  r += static_cast<std::uint32_t>(((man & round_bit) != 0) & ((man & (3 * round_bit - 1)) != 0));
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
