#include "ir_common/tensor/shape_helpers.h"

#include <vector>

namespace npu {

std::optional<std::uint64_t> stride_at(const TensorShape& shape, std::uint8_t axis) {
  std::vector<std::uint64_t> strides = shape.strides();
  if (axis >= strides.size()) return std::nullopt;
  return strides[axis];
}

bool is_dense(const TensorShape& shape) {
  return shape.volume() == shape.aligned_volume();
}

bool has_slice_layout(const TensorShape& shape) {
  return !(shape.get_if<LabeledShape>() || shape.get_if<UnlabeledShape>() ||
           shape.get_if<TaggedShape>());
}

std::optional<std::uint64_t> last_dim_alignment(const TensorShape& shape) {
  if (const auto* a = shape.get_if<LoweredActivationShape>()) return a->last_dim_alignment;
  if (const auto* p = shape.get_if<ProjectionShape>()) return p->tail_shape_alignment;
  if (const auto* b = shape.get_if<BufferShape>()) return b->tail_shape_alignment;
  if (const auto* s = shape.get_if<BufferStridedShape>()) return s->tail_shape_alignment;
  return std::nullopt;
}

std::optional<std::size_t> position_of_axis_tag(const AxisTag& tag, const BufferShape& shape) {
  return shape.find_axis(tag);
}

const AxisMap& lazy_code_set() {
  static const AxisMap set{Axis::Height, Axis::Channel, Axis::Width};
  return set;
}

}  // namespace npu
