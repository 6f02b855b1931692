#include "ir_common/tensor/pad.h"

#include "ir_common/tensor/fill_value.h"
#include "ir_common/tensor/scalar_dispatch.h"
#include "ir_common/tensor/set_array.h"
#include "ir_common/tensor/shape_helpers.h"
#include "ir_common/tensor/tensor.h"
#include "ir_common/tensor/typed_view.h"
#include "utils/core/checked.h"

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
    check_index(e.axis, plan.pairs.size());
    plan.pairs[e.axis] = {signed_amount(e.before), signed_amount(e.after)};
  }
  return plan;
}

Result<void> pad(Tensor& tensor, std::span<const PadEntry> entries, bool use_lowest) {
  TensorPadPlan plan = plan_tensor_padding(tensor.shape, entries);
  return visit_scalar(tensor.element_type.kind(), [&]<typename T>(Scalar<T>) -> Result<void> {
    DataView<T> data = NPU_TRY(data_view<T>(tensor));
    T fill = use_lowest ? lowest_value<T>() : zero_fill_value<T>(tensor.element_type);
    NdArray<T> padded = NPU_TRY(utils::pad_array<T>(data.view, plan.pairs, fill));
    return set_array_with_shape<T>(tensor, std::move(plan.shape), padded.view());
  });
}

}  // namespace npu
