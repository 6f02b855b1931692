#pragma once
// Moving tensor data through projections: gathering a tensor's elements from
// a source buffer at the offsets a `Projection` walks, and scattering a dense
// buffer into a tensor laid out by a projection shape.
//
//   gather_from(t, projection, source);   // t gets a new buffer
//   scatter_from(t, axes, dense);          // t's buffer is written in place
//
// Elements are copied bit for bit, never converted. Offsets are counted in
// elements and computed with overflow checks; an element whose source offset
// lies outside the source is skipped, and the destination element keeps what
// it held (0 in a buffer allocated here, which is zero-filled).

#include <span>

#include "ir_common/access/projection.h"
#include "ir_common/axis/axis_desc.h"
#include "ir_common/buffer.h"
#include "ir_common/tensor/tensor.h"
#include "utils/core/error.h"

namespace npu {

// Gives the tensor a new zero-filled buffer of its aligned byte size, then
// walks its elements over the shape's stored sizes in row-major order (the
// alignment padding is never visited) together with `projection.offsets()`,
// copying the source element at each offset that lies in the source's used
// bytes (viewed as elements of the tensor's scalar type). The source may be
// the tensor's own previous buffer.
// Error: the typed view's refusal of the element type (Int4 and RawInt4 have
// no one-value-per-element view); the tensor then holds the new, zero-filled
// buffer. Stops: a projection whose offset count differs from the element
// count (the unequal-length stop, before anything is copied), a source whose
// size or capacity is not a multiple of the element width, overflow.
Result<void> gather_from(Tensor& tensor, const Projection& projection, const Buffer& source);

// Writes the dense row-major array over the logical axes `axes` held in
// `source` into the tensor, whose shape must be a projection shape: element
// i goes to the position `projection_element_offset` gives its index tuple.
// A tensor without data first gets a zero-filled buffer of its aligned byte
// size; a tensor with data is written in place, through copy on write, so
// other holders of its memory keep their bytes. Source elements beyond the
// source's used bytes are skipped.
// Errors (the tensor unchanged): "tensor shape(<shape>) should be a
// projection.", the plan's refusal of an axis the shape does not cover.
// Stops: Int4 and RawInt4 ("size_in_bytes of i4 should not be used"), a
// position beyond the tensor's bytes ("range end index <e> out of range for
// slice of length <n>"), those of the plan and overflow.
Result<void> scatter_from(Tensor& tensor, std::span<const AxisTagSize> axes, const Buffer& source);

}  // namespace npu
