#pragma once
// Helpers of the shape and tensor tests: the expectations of utils/testing.h,
// the scoped hardware configuration of config/testing.h, and short ways to
// write axis tags, shapes and tensors.

#include <cstdint>
#include <vector>

#include "config/testing.h"
#include "ir_common/axis/axis_tag.h"
#include "ir_common/tensor/tensor.h"
#include "utils/core/testing.h"

namespace npu::testing {

// The axis tag of a label, without and with a stride.
inline AxisTag L(const char* label) {
  return tag_label(label);
}
inline AxisTag LS(const char* label, std::uint64_t stride) {
  return tag_label_stride(label, stride);
}

// A lowered activation shape of height h and width w.
inline LoweredActivationShape lowered(std::uint64_t h, std::uint64_t w, std::uint64_t alignment) {
  return LoweredActivationShape{AxisSizeMap{{Axis::Height, h}, {Axis::Width, w}}, 0, alignment};
}

// A per-tensor int4 type of scale 1.
inline ElementType int4(std::int32_t zero_point = 0) {
  return unwrap(ElementType::new_int4(zero_point, 1.0));
}

// A tensor holding `values`.
template <typename T>
Tensor make(TensorShape shape, ElementType type, std::vector<T> values) {
  return unwrap(
      Tensor::new_with_buffer(std::move(shape), std::move(type), Buffer::from_slice<T>(values)));
}

// The bytes of a tensor's buffer.
inline std::vector<std::uint8_t> bytes_of(const Tensor& t) {
  auto s = t.buffer.as_slice();
  return {s.begin(), s.end()};
}

}  // namespace npu::testing
