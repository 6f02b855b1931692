#pragma once
// Identity-seeded reduction of one tensor over a set of axes, the host
// evaluation of a primitive Reduce node.
//
// `reduce_tensor<T>` reads the tensor's data as T (a tensor of another
// element type is the typed-access error, returned unchanged), folds it over
// `axes` (a set: order and repetition do not matter) with the operation that
// `op` names, starting every output element from `reduce_identity<T>(op)`,
// and returns the reduced elements, row-major over the remaining axes, as a
// new buffer. The reduction runs on the stored values as they are: quantized
// data is reduced on its integer codes.
//
// The folds: Add and Mul wrap around on integers (the codes stay in their
// own type) and round to T on floats; Max and Min keep the accumulator unless
// the element is greater (smaller), so a NaN element is never taken. Sub and
// Div have no identity: they stop with "No identity value for operator Sub"
// (or Div), whatever the element type of the tensor.
//
// One instance per element type: int8_t, uint8_t, int16_t, int32_t, int64_t,
// f16, bf16, float and double.

#include <cstdint>
#include <span>

#include "ir_common/buffer.h"
#include "ir_common/tensor/tensor_fwd.h"
#include "ir_primitive/primitive_operator.h"
#include "numeric/half.h"
#include "utils/core/error.h"

namespace npu::prim {

// The start value of a fold with `op`: 0 for Add, 1 for Mul, the lowest
// finite value of T for Max and the largest for Min (not the infinities).
template <typename T>
T reduce_identity(ReduceOpKind op);

template <typename T>
Result<Buffer> reduce_tensor(const Tensor& tensor, std::span<const std::uint64_t> axes,
                             ReduceOpKind op);

#define NPU_PRIM_REDUCE_TYPES_(X) \
  X(std::int8_t)                  \
  X(std::uint8_t)                 \
  X(std::int16_t)                 \
  X(std::int32_t)                 \
  X(std::int64_t)                 \
  X(::npu::f16)                   \
  X(::npu::bf16)                  \
  X(float)                        \
  X(double)
#define NPU_PRIM_REDUCE_EXTERN_(T)                                                               \
  extern template T reduce_identity<T>(ReduceOpKind);                                            \
  extern template Result<Buffer> reduce_tensor<T>(const Tensor&, std::span<const std::uint64_t>, \
                                                  ReduceOpKind);
NPU_PRIM_REDUCE_TYPES_(NPU_PRIM_REDUCE_EXTERN_)
#undef NPU_PRIM_REDUCE_EXTERN_

}  // namespace npu::prim
