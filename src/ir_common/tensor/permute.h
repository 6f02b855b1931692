#pragma once
// Moving a tensor's data into another arrangement (permuting its axes,
// re-laying it into another buffer layout) and relabelling it without moving
// data (reshaping).

#include <cstdint>
#include <span>

#include "ir_common/shape/shape_fwd.h"
#include "ir_common/tensor/tensor_fwd.h"
#include "utils/core/error.h"

namespace npu {

// Reorders the axes: new axis j is old axis perm[j], with its size (and
// label, tag or stride), and the data is rewritten in new storage in the
// permuted order. A StridedShape tensor only has its shape permuted; its data
// stays. Errors: the typed read's (a RawInt4 tensor, a buffer shorter than
// the shape), "<shape> cannot be permuted with permutaion [..]" for a list
// that is not a permutation of the axes, "DynamicShape does not support
// permute", and those of `set_array`. A failure leaves the tensor unchanged.
Result<void> permute_in_place(Tensor& tensor, std::span<const std::uint64_t> perm);

// Gives the tensor the buffer layout `target`, which must list the axes of the
// tensor's own buffer form (`TensorShape::to_buffer_shape`) in the same order
// with the same tags and sizes, however divided among its three lists and
// whatever its tail alignment; every element keeps its logical index.
// Errors: "unsupported shape(<shape>)" without a buffer form, "incompatible
// axis sequence: <form> != <target>", the typed read's and `set_array`'s.
// A failure leaves the tensor unchanged.
Result<void> permute_to_buffer_shape(Tensor& tensor, BufferShape target);

// Gives the tensor a new shape of any kind that counts the same number of
// stored elements, alignment included (`TensorShape::aligned_volume`); the
// data is not touched. The error "invalid new shape(<new>) for <current>"
// leaves the tensor unchanged.
Result<void> reshape(Tensor& tensor, TensorShape shape);

}  // namespace npu
