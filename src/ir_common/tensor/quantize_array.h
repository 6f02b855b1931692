#pragma once
// Conversion of whole arrays between the stored codes of an element type and
// real numbers, with the element type's quantization parameters.
//
// A quantized element type with quantization axes gives each element its own
// parameter: with the listed axes a0..am-1, the element at index i takes
// parameter number i[a0] x s0 + ... + i[am-1] x sm-1, where sk is the product
// of the sizes of the axes listed after ak (the last listed axis varies
// fastest); unlisted axes do not select. Without axes every element takes
// parameter 0.

#include <cstdint>
#include <span>

#include "ir_common/element_type.h"
#include "ir_common/quantization.h"
#include "utils/algo/ndarray.h"
#include "utils/core/error.h"

namespace npu {

// The real value of every stored code: quantized codes are scaled back with
// their element's parameter, float data is widened, bool is 1.0 or 0.0, i64
// is rounded to the nearest double. `type` must be stored as T (the caller
// dispatches); `sizes` are the stored sizes of the tensor. Stops: a scale of
// 0, infinity or NaN ("abnormal scale: <s>"), an overflow of code - zero
// point, bad quantization axes (the text of
// `QuantizationInfo::validate_axes`'s error).
template <typename T>
NdArray<double> dequantize_values(NdView<T> codes, const ElementType& type,
                                  std::span<const std::uint64_t> sizes);

// code - zero point of every code of a quantized type stored as T (uint8_t,
// int8_t, int16_t, int32_t or i4), in 32 bits; bool gives 1 and 0. An
// overflow stops ("attempt to subtract with overflow"; for uint8_t the stop
// on a missing value).
template <typename T>
NdArray<std::int32_t> zero_point_offsets(NdView<T> codes, const ElementType& type,
                                         std::span<const std::uint64_t> sizes);

// The values of `values` converted to T with the quantization of `type`:
// integer codes by `quantize` (rounding halves away from zero, saturating,
// clamped to T's codes), f32 and f16 by rounding to nearest even, bf16 by
// `bf16_from_f64_saturating`, f64 copied. A type with one range converts
// every value with it; otherwise every value takes its own parameter, and
// `values` must have the extents `sizes` (else a stop). Defined for uint8_t,
// int8_t, int16_t, int32_t, i4, float, f16, bf16 and double.
template <typename T>
NdArray<T> quantize_array(NdView<double> values, const ElementType& type,
                          std::span<const std::uint64_t> sizes);

// `x` as bfloat16: narrowed to single precision first (nearest even); a NaN
// becomes 0x7FC0, a single-precision subnormal a zero of x's sign, a finite
// value whose rounding reaches infinity the largest finite value of its sign
// (0x7F7F, 0xFF7F); infinities stay.
bf16 bf16_from_f64_saturating(double x);

}  // namespace npu
