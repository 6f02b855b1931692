#include "ir_common/tensor/pad.h"

#include "ir_common/tensor/shape_helpers.h"
#include "utils/checked.h"

namespace npu {
namespace {

std::int64_t signed_amount(std::uint64_t v) {
  if (v > static_cast<std::uint64_t>(INT64_MAX))
    panic("padding amount {} exceeds the signed 64-bit range", v);
  return static_cast<std::int64_t>(v);
}

}  // namespace

TensorPadPlan plan_tensor_padding(const TensorShape& shape, std::span<const PadEntry> entries) {
  TensorPadPlan plan{shape, {}};
  plan.pairs.assign(plan.shape.ndim(), {0, 0});
  for (const PadEntry& e : entries) {
    if (auto stride = stride_at(plan.shape, e.axis); stride && *stride == 0)
      panic("assertion `left != right` failed\n  left: 0\n right: 0");
    std::uint64_t size = checked_add(checked_add(shape.index(e.axis), e.before), e.after);
    signed_amount(size);
    plan.shape.index_mut(e.axis) = size;
    if (e.axis >= plan.pairs.size())
      panic("index out of bounds: the len is {} but the index is {}", plan.pairs.size(), e.axis);
    plan.pairs[e.axis] = {signed_amount(e.before), signed_amount(e.after)};
  }
  return plan;
}

}  // namespace npu
