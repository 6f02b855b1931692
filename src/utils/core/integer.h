#pragma once
// The integer helpers of the whole code base, each written once: division
// rounding up, rounding to a multiple, powers of two and integer logarithms,
// greatest common divisor and least common multiple; then the 30-bit count
// type of the instruction set, fixed-width checks, index normalisation and
// slice-bound resolution.
//
// The helpers work on unsigned 64-bit values and stop (panic) where the result
// does not exist, with the message of the failed step: a zero divisor is
// "attempt to divide by zero", a result beyond 2^64 - 1 "attempt to add with
// overflow" or "attempt to multiply with overflow" as the step that overflows.

#include <bit>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>

#include "utils/core/checked.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu::utils {

// ---- rounding --------------------------------------------------------------

// ceil(a / b); never overflows.
constexpr std::uint64_t div_ceil(std::uint64_t a, std::uint64_t b) {
  std::uint64_t q = checked_div(a, b);
  return a % b != 0 ? q + 1 : q;
}

// The smallest multiple of `alignment` that is not below `value`, computed as
// (value + alignment - 1) rounded down: that sum beyond 2^64 - 1 stops with
// "attempt to add with overflow" even where the multiple itself would fit. A
// zero alignment is a broken invariant ("assertion failed: alignment != 0").
constexpr std::uint64_t align_up(std::uint64_t value, std::uint64_t alignment) {
  NPU_ASSERT(alignment != 0);
  std::uint64_t s = checked_add(value, alignment - 1);
  return checked_mul(s / alignment, alignment);
}

// The greatest multiple of `alignment` that is not above `value`; a zero
// alignment as in `align_up`.
constexpr std::uint64_t align_down(std::uint64_t value, std::uint64_t alignment) {
  NPU_ASSERT(alignment != 0);
  return value - value % alignment;
}

// ---- powers of two ---------------------------------------------------------

// Whether x is a power of two (0 is not).
constexpr bool is_pow2(std::uint64_t x) {
  return std::has_single_bit(x);
}

// The smallest power of two not below x; 1 for 0 and 1. Above 2^63 it stops
// with "attempt to add with overflow".
constexpr std::uint64_t next_pow2(std::uint64_t x) {
  if (x <= 1) return 1;
  if (x > (std::uint64_t{1} << 63)) [[unlikely]]
    panic_with("attempt to add with overflow");
  return std::bit_ceil(x);
}

// The index of the highest set bit: floor(log2(n)); 0 stops with "attempt to
// subtract with overflow".
constexpr std::uint32_t floor_log2(std::uint64_t n) {
  return checked_sub<std::uint32_t>(63, static_cast<std::uint32_t>(std::countl_zero(n)));
}

// The smallest k with 2^k >= n for n >= 1; 0 for 0.
constexpr std::uint32_t ceil_log2(std::uint64_t n) {
  auto bits = static_cast<std::uint32_t>(64 - std::countl_zero(n));
  return std::has_single_bit(n) ? bits - 1 : bits;
}

// The bit width of a register-index field for `num_registers` registers:
// ceil(log2(num_registers)).
constexpr std::uint32_t register_index_width(std::uint64_t num_registers) {
  return ceil_log2(num_registers);
}

// ---- divisors --------------------------------------------------------------

// The greatest common divisor; gcd(0, 0) is 0.
constexpr std::uint64_t gcd(std::uint64_t a, std::uint64_t b) {
  while (b != 0) {
    std::uint64_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// a * b / gcd(a, b): the product must fit in 64 bits ("attempt to multiply
// with overflow"), and two zeros stop with "attempt to divide by zero".
constexpr std::uint64_t lcm(std::uint64_t a, std::uint64_t b) {
  return checked_div(checked_mul(a, b), gcd(a, b));
}

// ---- fixed widths ----------------------------------------------------------

// An unsigned value of at most 30 bits, held in 32 bits.
struct UInt30 {
  std::uint32_t value = 0;
  NPU_TUPLE(UInt30, value)

  static constexpr std::uint32_t kMax = 0x3fffffff;

  constexpr UInt30() = default;
  // The caller guarantees `v <= kMax`; `try_from` checks.
  constexpr explicit UInt30(std::uint32_t v) : value(v) {}

  static constexpr std::optional<UInt30> try_from(std::uint64_t v) {
    if (v > kMax) return std::nullopt;
    return UInt30(static_cast<std::uint32_t>(v));
  }
  constexpr std::uint64_t get() const { return value; }
  friend constexpr auto operator<=>(UInt30 a, UInt30 b) { return a.value <=> b.value; }
};

// A value that does not fit the fixed-width bit type it is converted to.
struct ConvertError {
  NPU_RECORD(ConvertError)
};
void npu_display(std::string& out, const ConvertError&);

// Fixed-width checks of the instruction and register packers.
std::expected<std::uint16_t, ConvertError> to_u16(std::uint64_t value);
// At most 2^20 - 1.
std::expected<std::uint32_t, ConvertError> to_u20(std::uint64_t value);
std::expected<UInt30, ConvertError> to_u30(std::uint64_t value);

// ---- positions -------------------------------------------------------------

// `index` counted from the end when negative: -1 is len - 1. An index below
// -len or from len on is the error "index {} is out of range {}".
Result<std::int64_t> normalize_index(std::int64_t index, std::int64_t len);

// Python-style slice bounds: absent start is 0, absent end is len, negative
// bounds count from the end (clamped at 0), bounds are capped at len; an empty
// range is (0, 0).
std::pair<std::int64_t, std::int64_t> resolve_slice_bounds(std::optional<std::int64_t> start,
                                                           std::optional<std::int64_t> end,
                                                           std::int64_t len);

}  // namespace npu::utils
