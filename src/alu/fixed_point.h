#pragma once
// The fixed-point arithmetic with which the device applies real factors to
// quantized data, reproduced bit for bit on the host.
//
// A multiplier pair (multiplier: Q0.31, shift: signed 8-bit) stands for
// multiplier x 2^(shift - 31): a positive shift is a saturating left shift
// before the fixed-point multiply, a negative one a rounding right shift after
// it. Every overflow stops with the system's overflow message.

#include <cstdint>
#include <utility>

#include "utils/core/error.h"

namespace npu::alu {

// a x b / 2^31 with halves rounded toward +inf; (-2^31, -2^31) gives 2^31 - 1.
std::int32_t saturating_rounding_doubling_high_mul(std::int32_t a, std::int32_t b);

// x / 2^exponent with halves rounded away from zero; an exponent of 32 or
// more stops with "exponent(<e>) should be less than bit_len(32)".
std::int32_t rounding_shift_right(std::int32_t x, std::uint32_t exponent);

// x x 2^k saturated to the signed 32-bit range, for 1 <= k <= 31.
std::int32_t saturating_left_shift(std::int32_t x, std::uint32_t k);

// The multiplier pair of a real factor: 0 gives (0, 0); otherwise the
// mantissa in [0.5, 1) as Q0.31 (rounded half away from zero) and the
// exponent. Factors below 2^-32 in magnitude give (0, 0); +inf stops with
// "assertion failed: q <= (1 << 31)"; -inf and magnitudes from 2^127 stop.
std::pair<std::int32_t, std::int8_t> quantize_multiplier(double real);

// x scaled by the pair (multiplier, shift). Shifts from -31 to 63 are
// accepted: -128 stops with "attempt to negate with overflow", 64 and above
// with "attempt to shift left with overflow", -32 to -127 with the exponent
// message of `rounding_shift_right`.
std::int32_t multiply_by_quantized_multiplier(std::int32_t x, std::int32_t multiplier,
                                              std::int8_t shift);

// The number of bits below the sign bit that equal it: 31 for 0 and -1, 0 for
// -2^31.
std::uint8_t count_leading_sign_bits(std::int32_t x);

// The reciprocal of x read with `integer_bits` integer bits: (r, g) with r a
// Q0.31 value carrying the sign of x and 1/x ~ r x 2^-31 x 2^-g. Newton
// iterations on 1/(1 + s). Zero is the error "x should be nonzero"; -2^31
// stops with "attempt to negate with overflow".
Result<std::pair<std::int32_t, std::int32_t>> reciprocal_fixed(std::int32_t x,
                                                               std::int32_t integer_bits);

}  // namespace npu::alu
