#include "ir_common/shape/aligned_sizes.h"

#include "utils/core/align.h"
#include "utils/core/checked.h"

namespace npu {

std::vector<std::uint64_t> aligned_view_sizes(const ProjectionShape& shape) {
  std::vector<std::uint64_t> sizes;
  for (const AxisDesc& d : shape.partitioning_shape.axes) sizes.push_back(d.size);
  for (const AxisDesc& d : shape.in_slice_shape.axes) sizes.push_back(d.size);
  sizes.push_back(shape.aligned_tail_shape_volume());
  return sizes;
}

std::uint64_t aligned_out_slice_batch(const LoweredFilterShape& shape) {
  return shape.stored_batch();
}

std::uint64_t batch_groups(const LoweredFilterShape& shape) {
  return shape.batch_rows();
}

std::uint64_t register_filter_count(const LoweredFilterShape& shape) {
  return checked_mul(checked_mul(shape.reg_slices, shape.reg_slice_out_slices),
                     aligned_out_slice_batch(shape));
}

std::uint64_t aligned_channels(const LoweredFilterShape& shape) {
  return shape.stored_channel();
}

bool try_set_tail_shape_alignment(BufferShape& shape, std::uint64_t alignment) {
  std::uint64_t volume = shape.tail_volume();
  std::uint64_t padding = utils::align_up(volume, alignment) - volume;
  if (padding != shape.tail_padding()) return false;
  shape.tail_shape_alignment = alignment;
  return true;
}

}  // namespace npu
