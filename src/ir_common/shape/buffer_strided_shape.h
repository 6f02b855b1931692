#pragma once
// The strided sibling of the buffer shape: partitioning, in-slice and tail axes
// as access patterns with explicit strides; the in-slice base is the element
// offset of the region.

#include <cstdint>
#include <string>

#include "ir_common/access/projection.h"
#include "ir_common/axis_index.h"
#include "ir_common/shape/array_layout.h"
#include "utils/core/record.h"

namespace npu {

struct BufferStridedShape {
  Projection partitioning_shape;
  Projection in_slice_shape;
  Projection tail_shape;
  std::uint64_t tail_shape_alignment = 0;
  NPU_RECORD(BufferStridedShape, partitioning_shape, in_slice_shape, tail_shape,
             tail_shape_alignment)

  std::size_t ndim() const;
  const AxisDesc& axis(AxisIndex position) const;
  AxisDesc& axis_mut(AxisIndex position);
  // Sizes, strides and the in-slice base as offset; the partitioning and tail
  // bases must be 0.
  ArrayLayout array_view() const;
  std::uint64_t memory_span() const;
  void set_offset(std::uint64_t offset);
  // "BufferStridedShape\n" and a table of the three projections.
  std::string pretty() const;
};

// "BufferStridedShape\n{}\n{}\n{}\ntail_shape_alignment: {}".
void npu_display(std::string& out, const BufferStridedShape& s);

}  // namespace npu
