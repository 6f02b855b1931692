#include "ir_common/shape_with_stride.h"

#include "ir_common/element_type.h"
#include "utils/core/checked.h"

namespace npu {

ShapeWithStride ShapeWithStride::from_shape(std::span<const std::uint64_t> sizes) {
  return {std::vector<std::uint64_t>(sizes.begin(), sizes.end()), {}};
}

std::uint64_t ShapeWithStride::extent() const {
  if (stride.empty()) {
    std::uint64_t n = 1;
    for (std::uint64_t size : shape) n = checked_mul(n, size);
    return n;
  }
  for (std::uint64_t size : shape) {
    if (size == 0) return 0;
  }
  if (shape.size() != stride.size()) panic_not_equal(shape.size(), stride.size());
  std::uint64_t reach = 0;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    reach = checked_add(reach, checked_mul(shape[i] - 1, stride[i]));
  }
  return checked_add<std::uint64_t>(reach, 1);
}

std::vector<std::uint64_t> ShapeWithStride::strides() const {
  if (!stride.empty()) {
    if (shape.size() != stride.size()) panic_not_equal(shape.size(), stride.size());
    return stride;
  }
  std::vector<std::uint64_t> out(shape.size());
  std::uint64_t step = 1;
  for (std::size_t i = shape.size(); i-- > 0;) {
    out[i] = step;
    step = checked_mul(step, shape[i]);
  }
  return out;
}

}  // namespace npu
