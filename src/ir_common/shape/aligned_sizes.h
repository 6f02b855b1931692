#pragma once
// Size queries of shape kinds that apply the paddings of the hardware: the
// collapsed view of a projection, the MAC-width padding of filter batches and
// channels (reading `Config::mac_width` of the process-wide configuration on
// every call), and the change of a buffer's tail alignment that keeps its tail
// padding.
//
// The kinds answer the plain ones themselves: `ProjectionShape::
// aligned_tail_shape_volume` and `slice_volume`, `LoweredActivationShape::
// aligned_innermost_size`, `LoweredFilterShape::aligned_channel_inner`.

#include <cstdint>
#include <vector>

#include "ir_common/shape/buffer_shape.h"
#include "ir_common/shape/lowered_filter.h"
#include "ir_common/shape/projection_shape.h"

namespace npu {

// The sizes under which a tensor of this shape is a dense array: the
// partitioning sizes, the in-slice sizes, then the aligned tail volume as one
// last entry.
std::vector<std::uint64_t> aligned_view_sizes(const ProjectionShape& shape);

// `reg_slice_out_slice_batch`, rounded up to the MAC width when `batch_last`.
std::uint64_t aligned_out_slice_batch(const LoweredFilterShape& shape);
// The aligned out-slice batch in MAC-width groups when `batch_last`, else 1.
std::uint64_t batch_groups(const LoweredFilterShape& shape);
// reg_slices x reg_slice_out_slices x the aligned out-slice batch.
std::uint64_t register_filter_count(const LoweredFilterShape& shape);
// dpe_slice_channel_outer x the aligned inner channel count.
std::uint64_t aligned_channels(const LoweredFilterShape& shape);

// Takes `alignment` as the tail alignment when the tail padding under it
// equals the current one, and answers whether it did; otherwise the shape is
// unchanged. An alignment of 0 stops ("assertion failed: alignment != 0").
bool try_set_tail_shape_alignment(BufferShape& shape, std::uint64_t alignment);

}  // namespace npu
