#pragma once
// Element-wise conversion of whole arrays between real values and codes,
// each element under the quantization parameter of its own position (a
// parameter view from QuantizationInfo::parameter_view with the tensor's full
// shape). The arrays must have one shape; another stops.

#include <cstdint>

#include "ir_common/quantization.h"
#include "utils/algo/ndarray.h"

namespace npu {

// out[p] = quantize<T>(values[p]) with the scale and zero point of
// parameters[p] for T's code range. T: uint8_t, int8_t, int16_t, int32_t, i4.
template <QuantCode T>
void quantize_with_parameters(NdView<double> values, NdView<QuantizationParameter> parameters,
                              NdViewMut<T> out);

// out[p] = dequantize(codes[p]) with the scale and zero point of
// parameters[p]; for double data a copy that ignores the parameters.
template <typename T>
void dequantize_with_parameters(NdView<T> codes, NdView<QuantizationParameter> parameters,
                                NdViewMut<double> out);

}  // namespace npu
