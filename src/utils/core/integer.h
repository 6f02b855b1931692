#pragma once
// Small integer helpers shared across the compiler: the 30-bit count type of
// the instruction set, fixed-width checks, least common multiple, index
// normalisation and slice-bound resolution.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>

#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu::utils {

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

// a * b / gcd(a, b); the product must fit in 64 bits, and two zeros stop.
std::uint64_t lcm(std::uint64_t a, std::uint64_t b);
std::uint64_t gcd(std::uint64_t a, std::uint64_t b);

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
