#pragma once
// Changing what a tensor's bytes are without converting them: its element
// type together with its innermost-axis alignment, its buffer from the
// slice-aligned layout of device memory, and its layout to a planned buffer
// shape. Also the merging of tensor provenance.

#include <optional>

#include "ir_common/shape/shape_fwd.h"
#include "ir_common/tensor/tensor_fwd.h"
#include "utils/core/error.h"

namespace npu {

struct TensorSource;

// Gives the tensor `type` while keeping the width in bits of its tail
// alignment: the alignment becomes alignment x old bits / new bits. A shape
// without a tail alignment only changes the type. The error "Incompatible
// element_type: <type debug>" (the alignment's bits are not a whole number of
// new elements) leaves the tensor unchanged; alignment x bits beyond 64 bits
// stops. The data is not touched.
Result<void> set_element_type_with_alignment(Tensor& tensor, ElementType type);

// Installs bytes read back from device memory. A shape with a slice layout
// keeps its data divided evenly among the `num_slices` SRAM slices, each
// slice's share at the start of a stretch of the given buffer whose length is
// a multiple of `size_dram_bulk`: of every stretch only the tensor's bytes
// are kept. Then the tensor is validated; a failure of the validation leaves
// the tensor unchanged. Stops: a slice count or bulk size of 0 ("attempt to
// calculate the remainder with a divisor of zero"), a byte count that the
// slices do not divide, fewer given bytes per slice than the tensor needs
// ("assertion failed: aligned_slice_size > slice_size"), stretches that are
// no multiple of the bulk size.
Result<void> set_buffer_aligned(Tensor& tensor, Buffer buffer);

// Brings a tensor with a BufferShape into the layout `plan`: nothing when the
// plan equals its shape (all three axis lists and the tail alignment);
// otherwise its data is copied, every element under its logical index, into a
// new tensor of the plan and its element type (default name, source and
// buffer type) that takes its place, and the plan is returned. Errors: "tensor
// shape(<shape>) should be a buffer shape.", the typed read's (an Int4 or
// RawInt4 tensor) and `set_array`'s; a failure leaves the tensor unchanged.
Result<std::optional<BufferShape>> relayout_to_buffer_shape(Tensor& tensor, BufferShape plan);

// Merges the provenance `other` into `source`: two sets give their union, a
// set replaces a source that is not one, and a source that is not a set
// changes nothing.
void merge(TensorSource& source, const TensorSource& other);

}  // namespace npu
