#include "alu/requantizer.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "alu/fixed_point.h"
#include "utils/core/checked.h"
#include "utils/core/text.h"

namespace npu::alu {

namespace {

template <typename T>
T clamp_to(std::int32_t v) {
  return static_cast<T>(
      std::clamp<std::int32_t>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// 2^k as a signed 32-bit factor; k of 32 or more stops.
std::int32_t power_of_two(std::uint32_t k) {
  if (k >= 32) panic("attempt to shift left with overflow");
  return static_cast<std::int32_t>(std::uint32_t{1} << k);
}

// x / 2^exponent rounded half away from zero, for any exponent: beyond 31
// bits the quotient of a 32-bit value is at most one half in magnitude.
std::int32_t rounding_shift_right_wide(std::int32_t x, std::uint32_t exponent) {
  if (exponent < 32) return rounding_shift_right(x, exponent);
  std::uint32_t e = std::min<std::uint32_t>(exponent, 63);
  std::int64_t wide = x;
  std::int64_t mask = static_cast<std::int64_t>((std::uint64_t{1} << e) - 1);
  std::int64_t remainder = wide & mask;
  std::int64_t threshold = (mask >> 1) + (wide < 0 ? 1 : 0);
  return static_cast<std::int32_t>((wide >> e) + (remainder > threshold ? 1 : 0));
}

}  // namespace

MulRequantizer MulRequantizer::create(std::int32_t lhs_zero_point, std::int32_t rhs_zero_point,
                                      std::int32_t output_zero_point, double lhs_scale,
                                      double rhs_scale, double output_scale) {
  auto [multiplier, shift] = quantize_multiplier((lhs_scale * rhs_scale) / output_scale);
  return {lhs_zero_point, rhs_zero_point, output_zero_point, multiplier, shift};
}

template <typename T>
T MulRequantizer::multiply(T lhs, T rhs) const {
  std::int32_t l = checked_sub<std::int32_t>(lhs, lhs_zero_point);
  std::int32_t r = checked_sub<std::int32_t>(rhs, rhs_zero_point);
  std::int32_t q = multiply_by_quantized_multiplier(checked_mul(l, r), multiplier, shift);
  return clamp_to<T>(checked_add(q, output_zero_point));
}

AddRequantizer AddRequantizer::create(std::int32_t lhs_zero_point, std::int32_t rhs_zero_point,
                                      std::int32_t output_zero_point, double lhs_scale,
                                      double rhs_scale, double output_scale) {
  if (!(lhs_scale >= rhs_scale)) {
    panic("`lhs_scale({})` should be greater than or equal to `rhs_scale({})`.", disp(lhs_scale),
          disp(rhs_scale));
  }
  double twice = lhs_scale + lhs_scale;
  auto [rhs_multiplier, rhs_shift] = quantize_multiplier(rhs_scale / twice);
  auto [output_multiplier, output_shift] = quantize_multiplier(twice / (output_scale * 1048576.0));
  return {lhs_zero_point, rhs_zero_point, output_zero_point, 20,
          rhs_multiplier, rhs_shift,      output_multiplier, output_shift};
}

template <typename T>
T AddRequantizer::add(T lhs, T rhs) const {
  if (left_shift < 1) panic("attempt to subtract with overflow");
  std::int32_t a =
      checked_mul(checked_sub<std::int32_t>(lhs, lhs_zero_point), power_of_two(left_shift - 1u));
  std::int32_t b =
      checked_mul(checked_sub<std::int32_t>(rhs, rhs_zero_point), power_of_two(left_shift));
  std::int32_t s = checked_add(a, multiply_by_quantized_multiplier(b, rhs_multiplier, rhs_shift));
  std::int32_t o = multiply_by_quantized_multiplier(s, output_multiplier, output_shift);
  return clamp_to<T>(checked_add(o, output_zero_point));
}

DivRequantizer DivRequantizer::create(std::int32_t lhs_zero_point, std::int32_t rhs_zero_point,
                                      std::int32_t output_zero_point, double lhs_scale,
                                      double rhs_scale, double output_scale) {
  auto [multiplier, shift] = quantize_multiplier(lhs_scale / (rhs_scale * output_scale));
  return {lhs_zero_point, rhs_zero_point, output_zero_point, multiplier, shift};
}

template <typename T>
T DivRequantizer::divide(T lhs, T rhs) const {
  std::int32_t l = checked_sub<std::int32_t>(lhs, lhs_zero_point);
  std::int32_t r = checked_sub<std::int32_t>(rhs, rhs_zero_point);
  if (r == 0) return l > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  auto reciprocal = reciprocal_fixed(r, 31);
  if (!reciprocal) panic_failed(reciprocal.error().debug());
  auto [inverse, inverse_shift] = *reciprocal;
  std::uint8_t headroom = count_leading_sign_bits(l);
  std::int32_t u = multiply_by_quantized_multiplier(l, inverse, static_cast<std::int8_t>(headroom));
  auto t =
      checked_sub<std::int8_t>(checked_sub<std::int8_t>(shift, narrow<std::int8_t>(inverse_shift)),
                               static_cast<std::int8_t>(headroom));
  std::int32_t o;
  if (t >= -31) {
    o = multiply_by_quantized_multiplier(u, multiplier, t);
  } else {
    // A total shift beyond the 31 bits of the rounding shift (a dividend near
    // its zero point over a large divisor): the exactly rounded quotient.
    o = rounding_shift_right_wide(saturating_rounding_doubling_high_mul(u, multiplier),
                                  static_cast<std::uint32_t>(-static_cast<std::int32_t>(t)));
  }
  return clamp_to<T>(checked_add(o, output_zero_point));
}

template std::uint8_t MulRequantizer::multiply(std::uint8_t, std::uint8_t) const;
template std::int8_t MulRequantizer::multiply(std::int8_t, std::int8_t) const;
template std::uint8_t AddRequantizer::add(std::uint8_t, std::uint8_t) const;
template std::int8_t AddRequantizer::add(std::int8_t, std::int8_t) const;
template std::uint8_t DivRequantizer::divide(std::uint8_t, std::uint8_t) const;
template std::int8_t DivRequantizer::divide(std::int8_t, std::int8_t) const;

}  // namespace npu::alu
