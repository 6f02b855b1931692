#pragma once
// Shape questions that the tensor data operations ask: the stride of one
// axis, whether a layout has alignment padding or a slice layout, the
// innermost-axis alignment, the position of a tagged axis, and the reference
// axis order Height, Channel, Width.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "ir_common/axis/axis.h"
#include "ir_common/axis/axis_tag.h"
#include "ir_common/shape/buffer_shape.h"
#include "ir_common/shape/tensor_shape.h"

namespace npu {

// The element stride of axis `axis` (`TensorShape::strides`), or nothing for
// a position beyond the shape's axes.
std::optional<std::uint64_t> stride_at(const TensorShape& shape, std::uint8_t axis);

// Whether the layout holds no alignment padding: volume equals aligned
// volume.
bool is_dense(const TensorShape& shape);

// Whether the data of the shape is divided among the SRAM slices (the kind's
// `sliced` column of shape_kinds.def).
bool has_slice_layout(const TensorShape& shape);

// The innermost-axis alignment in elements: last_dim_alignment of a lowered
// activation, tail_shape_alignment of a projection, buffer or strided buffer
// shape; nothing for the other kinds.
std::optional<std::uint64_t> last_dim_alignment(const TensorShape& shape);

// The position of the first axis of `shape` whose tag equals `tag`, counting
// the partitioning, then the in-slice, then the tail axes.
std::optional<std::size_t> position_of_axis_tag(const AxisTag& tag, const BufferShape& shape);

// The axes Height, Channel, Width in this order, built once and shared.
const AxisMap& lazy_code_set();

}  // namespace npu
