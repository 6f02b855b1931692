#pragma once
// The 8-bit floating-point types of the device.
//
// `f8_e4`: 1 sign, 4 exponent, 3 mantissa bits, bias 7, no infinities; codes
// 0x7F and 0xFF are NaN; largest finite 448 (0x7E).
// `f8_e5`: 1 sign, 5 exponent, 2 mantissa bits, bias 15; 0x7C and 0xFC are the
// infinities, larger magnitudes NaN; largest finite 57344 (0x7B).
//
// Decoding is one lookup in a 256-entry table of single-precision values;
// every NaN code decodes to the positive quiet NaN 0x7FC00000. Encoding works
// on the bits of the single-precision value and rounds to nearest, ties to
// even: `f8_e5` overflows to infinity, `f8_e4` saturates at +-448. Two values
// are equal when their decoded values are (NaN is unequal to everything,
// +0 equals -0).

#include <fmt/core.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>

namespace npu {

namespace float8_detail {
extern const std::array<float, 256> kE4Decode;
extern const std::array<float, 256> kE5Decode;

// Width, fill, alignment and precision of a format spec ("{:>8.3}").
struct FloatSpec {
  char fill = ' ';
  char align = 0;  // '<', '>', '^' or 0 (right for numbers)
  int width = 0;
  int precision = -1;
};
// Parses `[[fill]align][width][.precision]`; anything else is a format error.
constexpr const char* parse_float_spec(fmt::format_parse_context& ctx, FloatSpec& spec) {
  const char* it = ctx.begin();
  const char* end = ctx.end();
  auto is_align = [](char c) { return c == '<' || c == '>' || c == '^'; };
  if (it != end && it + 1 != end && *it != '}' && is_align(it[1])) {
    spec.fill = *it;
    spec.align = it[1];
    it += 2;
  } else if (it != end && is_align(*it)) {
    spec.align = *it++;
  }
  while (it != end && *it >= '0' && *it <= '9') spec.width = spec.width * 10 + (*it++ - '0');
  if (it != end && *it == '.') {
    ++it;
    spec.precision = 0;
    while (it != end && *it >= '0' && *it <= '9') {
      spec.precision = spec.precision * 10 + (*it++ - '0');
    }
  }
  if (it != end && *it != '}') ctx.on_error("invalid format specifier");
  return it;
}
std::string format_float(float value, const FloatSpec& spec);
}  // namespace float8_detail

struct f8_e4 {
  std::uint8_t bits = 0;

  constexpr f8_e4() = default;
  static constexpr f8_e4 from_bits(std::uint8_t b) {
    f8_e4 r;
    r.bits = b;
    return r;
  }

  static constexpr std::uint8_t kMaxFinite = 0x7E;  // 448
  static constexpr std::uint8_t kMinFinite = 0xFE;  // -448

  float to_f32() const { return float8_detail::kE4Decode[bits]; }
  double to_f64() const { return to_f32(); }

  // Round to nearest, ties to even; NaN gives 0x7F; magnitudes that round
  // beyond 448 (infinities included) give +-448.
  static constexpr f8_e4 from_f32(float x);
  // Rounds to single precision first (ties to even), then `from_f32`.
  static constexpr f8_e4 from_f64(double x) { return from_f32(static_cast<float>(x)); }

  friend bool operator==(f8_e4 a, f8_e4 b) { return a.to_f32() == b.to_f32(); }
};

struct f8_e5 {
  std::uint8_t bits = 0;

  constexpr f8_e5() = default;
  static constexpr f8_e5 from_bits(std::uint8_t b) {
    f8_e5 r;
    r.bits = b;
    return r;
  }

  static constexpr std::uint8_t kMaxFinite = 0x7B;  // 57344
  static constexpr std::uint8_t kMinFinite = 0xFB;  // -57344

  float to_f32() const { return float8_detail::kE5Decode[bits]; }
  double to_f64() const { return to_f32(); }

  // Round to nearest, ties to even; overflow gives infinity; NaN gives 0x7E.
  static constexpr f8_e5 from_f32(float x);
  // Rounds to single precision first (ties to even), then `from_f32`.
  static constexpr f8_e5 from_f64(double x) { return from_f32(static_cast<float>(x)); }

  friend bool operator==(f8_e5 a, f8_e5 b) { return a.to_f32() == b.to_f32(); }
};
static_assert(sizeof(f8_e4) == 1 && sizeof(f8_e5) == 1);

constexpr f8_e5 f8_e5::from_f32(float x) {
  std::uint32_t b = std::bit_cast<std::uint32_t>(x);
  std::uint8_t s = static_cast<std::uint8_t>((b >> 24) & 0x80);
  std::uint32_t e = (b >> 23) & 0xFF;
  std::uint32_t m = b & 0x7FFFFF;
  if (e == 0xFF) {
    if (m != 0) return from_bits(0x7E);  // NaN of either sign
    return from_bits(s | 0x7C);          // infinity
  }
  if (e <= 112) {
    // Below the smallest normal (2^-14): a code on the grid of 2^-16.
    std::uint8_t c = 0;
    if (e == 112) {
      c = m <= 0x200000 ? 2 : m <= 0x5FFFFF ? 3 : 4;
    } else if (e == 111) {
      c = m < 0x400000 ? 1 : 2;
    } else if (e == 110) {
      c = m != 0 ? 1 : 0;
    }
    return from_bits(s | c);
  }
  std::uint32_t q = e * 4 + (m >> 21);
  q += static_cast<std::uint32_t>((m & 0x1FFFFF) + ((m >> 21) & 1) > 0x100000);
  if (q > 571) return from_bits(s | 0x7C);
  return from_bits(static_cast<std::uint8_t>(s | (q - 448)));
}

constexpr f8_e4 f8_e4::from_f32(float x) {
  std::uint32_t b = std::bit_cast<std::uint32_t>(x);
  std::uint8_t s = static_cast<std::uint8_t>((b >> 24) & 0x80);
  std::uint32_t e = (b >> 23) & 0xFF;
  std::uint32_t m = b & 0x7FFFFF;
  if (e == 0xFF && m != 0) return from_bits(0x7F);
  if (e >= 121) {
    std::uint32_t q = e * 8 + (m >> 20);
    q += static_cast<std::uint32_t>((m & 0xFFFFF) + ((m >> 20) & 1) > 0x80000);
    if (q > 1085) return from_bits(s | 0x7E);
    return from_bits(static_cast<std::uint8_t>(s | (q - 960)));
  }
  // Below the smallest normal (2^-6): a code on the grid of 2^-9.
  std::uint8_t c = 0;
  if (e == 120) {
    c = m <= 0x100000 ? 4 : m <= 0x2FFFFF ? 5 : m <= 0x500000 ? 6 : m <= 0x6FFFFF ? 7 : 8;
  } else if (e == 119) {
    c = m <= 0x200000 ? 2 : m <= 0x5FFFFF ? 3 : 4;
  } else if (e == 118) {
    c = m < 0x400000 ? 1 : 2;
  } else if (e == 117) {
    c = m != 0 ? 1 : 0;
  }
  return from_bits(s | c);
}

// Text form: the decoded value in the plain decimal form of a real number.
void npu_display(std::string& out, f8_e4 v);
void npu_debug(std::string& out, f8_e4 v);
void npu_display(std::string& out, f8_e5 v);
void npu_debug(std::string& out, f8_e5 v);

}  // namespace npu

// `{}` writes the decoded value in its plain decimal form; width, fill,
// alignment and precision (`{:8.2}`: fixed with two decimals) are honoured.
template <typename F>
requires std::is_same_v<F, npu::f8_e4> || std::is_same_v<F, npu::f8_e5>
struct fmt::formatter<F> {
  npu::float8_detail::FloatSpec spec;
  constexpr auto parse(fmt::format_parse_context& ctx) {
    return npu::float8_detail::parse_float_spec(ctx, spec);
  }
  auto format(F v, fmt::format_context& ctx) const {
    std::string s = npu::float8_detail::format_float(v.to_f32(), spec);
    return std::copy(s.begin(), s.end(), ctx.out());
  }
};
