#pragma once
// Requantizers: the fixed-point parameters of one quantized element-wise
// multiplication, addition or division, built once from the zero points and
// scales of the two operands and of the result, and the element operations
// on one pair of codes.
//
// Codes are widened to signed 32 bits; every integer step is overflow-checked
// and the result is clamped to the code type (0..255 for uint8_t, -128..127
// for int8_t). The element operations exist for uint8_t and int8_t codes.

#include <cstdint>

#include "utils/core/record.h"

namespace npu::alu {

struct MulRequantizer {
  std::int32_t lhs_zero_point = 0;
  std::int32_t rhs_zero_point = 0;
  std::int32_t output_zero_point = 0;
  std::int32_t multiplier = 0;
  std::int8_t shift = 0;
  NPU_RECORD(MulRequantizer, lhs_zero_point, rhs_zero_point, output_zero_point, multiplier, shift)

  // The pair of (lhs_scale x rhs_scale) / output_scale.
  static MulRequantizer create(std::int32_t lhs_zero_point, std::int32_t rhs_zero_point,
                               std::int32_t output_zero_point, double lhs_scale, double rhs_scale,
                               double output_scale);

  // (lhs - lhs zp) x (rhs - rhs zp), scaled, plus the output zero point.
  template <typename T>
  T multiply(T lhs, T rhs) const;
};

struct AddRequantizer {
  std::int32_t lhs_zero_point = 0;
  std::int32_t rhs_zero_point = 0;
  std::int32_t output_zero_point = 0;
  std::uint8_t left_shift = 0;
  std::int32_t rhs_multiplier = 0;
  std::int8_t rhs_shift = 0;
  std::int32_t output_multiplier = 0;
  std::int8_t output_shift = 0;
  NPU_RECORD(AddRequantizer, lhs_zero_point, rhs_zero_point, output_zero_point, left_shift,
             rhs_multiplier, rhs_shift, output_multiplier, output_shift)

  // The operand with the larger scale comes first: unless lhs_scale >=
  // rhs_scale it stops with "`lhs_scale(<l>)` should be greater than or equal
  // to `rhs_scale(<r>)`.". Both operands are shifted left by 20; the second
  // is scaled by rhs_scale / (2 lhs_scale), the sum by 2 lhs_scale /
  // (2^20 output_scale).
  static AddRequantizer create(std::int32_t lhs_zero_point, std::int32_t rhs_zero_point,
                               std::int32_t output_zero_point, double lhs_scale, double rhs_scale,
                               double output_scale);

  template <typename T>
  T add(T lhs, T rhs) const;
};

struct DivRequantizer {
  std::int32_t lhs_zero_point = 0;
  std::int32_t rhs_zero_point = 0;
  std::int32_t output_zero_point = 0;
  std::int32_t multiplier = 0;
  std::int8_t shift = 0;
  NPU_RECORD(DivRequantizer, lhs_zero_point, rhs_zero_point, output_zero_point, multiplier, shift)

  // The pair of lhs_scale / (rhs_scale x output_scale).
  static DivRequantizer create(std::int32_t lhs_zero_point, std::int32_t rhs_zero_point,
                               std::int32_t output_zero_point, double lhs_scale, double rhs_scale,
                               double output_scale);

  // The quotient through the fixed-point reciprocal of the divisor. A divisor
  // at its zero point gives the type's largest code when the dividend lies
  // above its zero point and its smallest otherwise.
  template <typename T>
  T divide(T lhs, T rhs) const;
};

}  // namespace npu::alu
