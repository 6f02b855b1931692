#pragma once
// Conversions between single-precision floats and 32-bit fixed-point numbers
// with `integer_width` integer bits and 31 - `integer_width` fraction bits.

#include <cstdint>

namespace npu {

// x x 2^(31 - integer_width), rounded half away from zero and clamped to the
// signed 32-bit range; a NaN gives 0x7FFFFFFF, or 0x80000000 when its sign bit
// is set. `integer_width` of 32 or more stops.
std::int32_t float_to_fixed(float x, std::uint32_t integer_width);

// How the device rounds the 7 bits it drops when it turns a fixed-point
// number into a single-precision float.
enum class FixedRounding {
  // Second generation: to nearest, ties to even.
  NearestEven,
  // First generation: up exactly when the two highest dropped bits are set.
  TopTwoDroppedBits,
};

// v / 2^(31 - integer_width) rounded to 24 significant bits as the device
// does. The sign is that of v; 0 gives +0.0 and -2^31 gives exactly
// -2^integer_width. `integer_width` of 32 or more stops.
float fixed_to_float(std::int32_t v, std::uint32_t integer_width, FixedRounding rounding);

}  // namespace npu
