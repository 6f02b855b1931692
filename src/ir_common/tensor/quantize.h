#pragma once
// Whole tensors as real numbers and back, through their quantization.

#include <cstdint>

#include "ir_common/tensor/tensor_fwd.h"
#include "utils/algo/ndarray_fwd.h"
#include "utils/core/error.h"

namespace npu {

// code - zero point of every element of a Uint8, Int8, Int16, Int32,
// Int4Decoded or Int4 tensor (each under its own parameter), 1 and 0 for
// Bool; over the stored sizes. DoubleInt4 stops with "not implemented", the
// float and raw types with "internal error: entered unreachable code".
// Errors: those of the typed view.
Result<NdArray<std::int32_t>> dequantize_view(const Tensor& tensor);

// The real value of every element over the stored sizes: quantized codes
// scaled back, float data widened, Bool 1.0 and 0.0, RawInt64 converted.
// Int4 and DoubleInt4 stop with "not implemented", the other raw types with
// "internal error: entered unreachable code". Errors: those of the typed
// view.
Result<NdArray<double>> dequantize(const Tensor& tensor);

// Converts `values` to the tensor's element type with its quantization and
// stores them as the tensor's new data (`set_array`: the sizes follow the
// array's extents). Bool takes every value other than 0 (NaN included) as
// true; Float8e4m3 narrows to single precision first. The raw types stop with
// "internal error: entered unreachable code"; a DoubleInt4 tensor returns the
// i4 view's type refusal. A failure leaves the tensor unchanged.
Result<void> quantize_from(Tensor& tensor, NdView<double> values);

// Gives the tensor `new_type` while keeping its real values: `dequantize`,
// then `quantize_from` with the new type. A failure leaves the tensor
// unchanged.
Result<void> requantize(Tensor& tensor, ElementType new_type);

}  // namespace npu
