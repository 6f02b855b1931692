#pragma once
// The 4-bit integer types of the device.
//
// `i4` is one signed 4-bit number (-8..7) held in a whole byte as its
// sign-extended two's-complement value: -8 is the byte 0xF8, -1 is 0xFF.
// `di4` is one byte holding two such numbers: the first (`lo`) in bits 0-3,
// the second (`hi`) in bits 4-7.

#include <fmt/core.h>

#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace npu {

struct i4 {
  std::int8_t value = 0;

  static constexpr std::int8_t kMin = -8;
  static constexpr std::int8_t kMax = 7;

  constexpr i4() = default;
  // Clamps to -8..7.
  constexpr explicit i4(std::int32_t v)
      : value(static_cast<std::int8_t>(v > kMax   ? kMax
                                       : v < kMin ? kMin
                                                  : v)) {}

  // The value of the low four bits of a byte, sign-extended.
  static constexpr i4 from_nibble(std::uint8_t byte) {
    i4 r;
    r.value = static_cast<std::int8_t>(static_cast<std::int8_t>(byte << 4) >> 4);
    return r;
  }

  static constexpr i4 min_value() { return i4(kMin); }
  static constexpr i4 max_value() { return i4(kMax); }

  constexpr std::int32_t to_i32() const { return value; }
  constexpr double to_f64() const { return value; }
  // The raw byte: the 4-bit pattern sign-extended over 8 bits.
  constexpr std::uint8_t bits() const { return static_cast<std::uint8_t>(value); }

  // Bit `index` (0..3) of the 4-bit pattern; a larger index stops.
  bool bit(std::size_t index) const;

  friend constexpr bool operator==(i4 a, i4 b) = default;
  friend constexpr auto operator<=>(i4 a, i4 b) { return a.value <=> b.value; }
};
static_assert(sizeof(i4) == 1);

struct di4 {
  std::uint8_t bits = 0;

  constexpr di4() = default;
  constexpr explicit di4(std::uint8_t b) : bits(b) {}
  // Both halves from values already in -8..7 (only their low four bits count).
  static constexpr di4 from_pair(i4 lo, i4 hi) {
    return di4(static_cast<std::uint8_t>((lo.bits() & 0x0F) | (hi.bits() << 4)));
  }
  // The byte with `v` clamped to -8..7 in both halves.
  static constexpr di4 splat(std::int32_t v) {
    i4 c(v);
    return from_pair(c, c);
  }

  static constexpr di4 min_value() { return di4(0x88); }

  constexpr i4 lo() const { return i4::from_nibble(bits); }
  constexpr i4 hi() const { return i4::from_nibble(static_cast<std::uint8_t>(bits >> 4)); }
  constexpr void set_lo(i4 v) {
    bits = static_cast<std::uint8_t>((bits & 0xF0) | (v.bits() & 0x0F));
  }
  constexpr void set_hi(i4 v) { bits = static_cast<std::uint8_t>((bits & 0x0F) | (v.bits() << 4)); }

  friend constexpr bool operator==(di4 a, di4 b) = default;
};
static_assert(sizeof(di4) == 1);

// The packed byte of two 4-bit values (only their low four bits count): the
// first in bits 0-3, the second, when there is one, in bits 4-7.
constexpr std::uint8_t pack_i4_pair(std::uint8_t first) {
  return static_cast<std::uint8_t>(first & 0x0F);
}
constexpr std::uint8_t pack_i4_pair(std::uint8_t first, std::uint8_t second) {
  return static_cast<std::uint8_t>((first & 0x0F) | ((second << 4) & 0xF0));
}
// The two values of a packed byte, sign-extended, low half first.
constexpr std::array<std::int8_t, 2> unpack_i4_pair(std::uint8_t byte) {
  return {i4::from_nibble(byte).value, i4::from_nibble(static_cast<std::uint8_t>(byte >> 4)).value};
}

// Text forms: an `i4` as its decimal value ("-3"), a `di4` as lo/hi ("-3/7").
void npu_display(std::string& out, i4 v);
void npu_debug(std::string& out, i4 v);
void npu_display(std::string& out, di4 v);
void npu_debug(std::string& out, di4 v);

}  // namespace npu

// The text forms ignore width and precision.
template <>
struct fmt::formatter<npu::i4> {
  constexpr auto parse(fmt::format_parse_context& ctx) {
    auto it = ctx.begin();
    while (it != ctx.end() && *it != '}') ++it;
    return it;
  }
  auto format(npu::i4 v, fmt::format_context& ctx) const {
    return fmt::format_to(ctx.out(), "{}", v.to_i32());
  }
};
template <>
struct fmt::formatter<npu::di4> {
  constexpr auto parse(fmt::format_parse_context& ctx) {
    auto it = ctx.begin();
    while (it != ctx.end() && *it != '}') ++it;
    return it;
  }
  auto format(npu::di4 v, fmt::format_context& ctx) const {
    return fmt::format_to(ctx.out(), "{}/{}", v.lo().to_i32(), v.hi().to_i32());
  }
};
