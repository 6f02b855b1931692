#pragma once
// Changing the element type of a tensor together with its data.
//
//   change_element_type(t, ElementType::Int8{...});  // same real values
//   widen_to_f32(t, ElementType::Float32{});          // 32-bit floats

#include "ir_common/tensor/tensor_fwd.h"
#include "utils/core/error.h"

namespace npu {

// Gives the tensor `new_type` while keeping what its data means. The new
// type is installed with `ElementType::replace_keeping_quantization` (a
// quantized new type takes the old type's quantization, or the old type's
// value range as its one parameter). A tensor without data only changes its
// type; a tensor with data is read as real numbers under the old type
// (`dequantize`) and written back under the new one (`quantize_from`).
// Errors of those two are returned, and the tensor is then unchanged.
// Stops: a used size beyond the buffer's capacity, an old type without a
// single value range that is not quantized (the 8-bit floats, the raw
// types), and the stops of `dequantize` and `quantize_from`.
Result<void> change_element_type(Tensor& tensor, ElementType new_type);

// Replaces the data of a floating-point tensor by the same values as 32-bit
// floats, in the order the buffer holds them, over all used bytes, and gives
// the tensor `new_type` (the shape is not touched). Float32 data is kept as
// it is, memory included. The 16-bit formats are read as the device reads
// them: a NaN becomes the quiet NaN 0x7FC00000, and a zero-exponent bfloat16
// (zero or subnormal) becomes a zero of its sign; half-precision values are
// exact. 8-bit floats are decoded by table. Float64 values are rounded to
// the nearest single (a NaN becomes 0x7FC00000).
// Stops, the tensor unchanged: another element type ("internal error:
// entered unreachable code"), a 16-bit tensor whose used size or capacity is
// odd (8-bit for Float64), a used size beyond the capacity.
void widen_to_f32(Tensor& tensor, ElementType new_type);

}  // namespace npu
