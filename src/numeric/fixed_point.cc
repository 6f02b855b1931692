#include "numeric/fixed_point.h"

#include <bit>
#include <cmath>
#include <limits>

#include "utils/core/error.h"

namespace npu {
namespace {

void check_width(std::uint32_t integer_width) {
  if (integer_width >= 32) panic("assertion failed: integer_width < 32");
}

}  // namespace

std::int32_t float_to_fixed(float x, std::uint32_t integer_width) {
  check_width(integer_width);
  if (std::isnan(x)) {
    return std::signbit(x) ? std::numeric_limits<std::int32_t>::min()
                           : std::numeric_limits<std::int32_t>::max();
  }
  double scaled = std::ldexp(static_cast<double>(x), static_cast<int>(31 - integer_width));
  double r = std::round(scaled);
  if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

float fixed_to_float(std::int32_t v, std::uint32_t integer_width, FixedRounding rounding) {
  check_width(integer_width);
  std::uint32_t sign = v < 0 ? 0x80000000u : 0;
  std::uint32_t a = v == std::numeric_limits<std::int32_t>::min()
                        ? 0x80000000u
                        : static_cast<std::uint32_t>(v < 0 ? -v : v);
  std::uint32_t low = a & 0x7FFFFFFFu;  // bits 30..0
  if (v == std::numeric_limits<std::int32_t>::min()) {
    return std::bit_cast<float>(sign | ((integer_width + 127) << 23));
  }
  if (low == 0) return 0.0f;
  int k = std::countl_zero(low) - 1;  // 30 - position of the highest set bit
  std::uint32_t n = low << k;         // the leading one now at bit 30
  std::uint32_t significand = (n >> 7) & 0xFFFFFF;
  bool up;
  if (rounding == FixedRounding::NearestEven) {
    up = (n & 0x40) != 0 && ((n & 0x80) != 0 || (n & 0x3F) != 0);
  } else {
    up = (n & 0x60) == 0x60;
  }
  std::uint32_t exponent = integer_width + 126 - static_cast<std::uint32_t>(k);
  if (up) {
    ++significand;
    if (significand == (1u << 24)) ++exponent;
  }
  return std::bit_cast<float>(sign | (exponent << 23) | (significand & 0x7FFFFF));
}

}  // namespace npu
