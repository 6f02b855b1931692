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
  return shape.kind_info().slice_layout;
}

std::optional<std::uint64_t> last_dim_alignment(const TensorShape& shape) {
  return shape.visit(
      [](const LoweredActivationShape& k) -> std::optional<std::uint64_t> {
        return k.last_dim_alignment;
      },
      [](const ThreeListKind auto& k) -> std::optional<std::uint64_t> {
        return k.tail_shape_alignment;
      },
      [](const ShapeKindIn<LabeledShape, LoweredFilterShape, LoweredBiasShape, LoweredTableShape,
                           UnlabeledShape, DynamicShape, TaggedShape, StridedShape,
                           WrappedScalarShape> auto&) -> std::optional<std::uint64_t> {
        return std::nullopt;
      });
}

std::optional<std::size_t> position_of_axis_tag(const AxisTag& tag, const BufferShape& shape) {
  return shape.find_axis(tag);
}

const AxisMap& lazy_code_set() {
  static const AxisMap set{Axis::Height, Axis::Channel, Axis::Width};
  return set;
}

}  // namespace npu
