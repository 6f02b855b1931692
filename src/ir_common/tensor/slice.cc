#include "ir_common/tensor/slice.h"

#include <algorithm>

#include "ir_common/tensor/scalar_dispatch.h"
#include "ir_common/tensor/set_array.h"
#include "ir_common/tensor/typed_view.h"
#include "utils/algo/array/strided_slice.h"
#include "utils/core/checked.h"
#include "utils/core/text.h"

namespace npu {

Result<SlicePlan> plan_slice(std::span<const std::uint64_t> sizes,
                             std::span<const AxisRange> ranges) {
  SlicePlan plan;
  plan.sizes.assign(sizes.begin(), sizes.end());
  plan.ranges.reserve(sizes.size());
  for (std::uint64_t size : sizes) plan.ranges.push_back({0, narrow<std::int64_t>(size), 1});
  for (const AxisRange& r : ranges) {
    const std::size_t p = r.axis;
    check_index(p, sizes.size());
    const std::uint64_t len = sizes[p];
    if (r.size > len) return fail("sliced size must be smaller or equal to original size");
    plan.sizes[p] = r.size;
    if (r.size == 0) {
      plan.ranges[p] = {0, 0, 1};
      continue;
    }
    if (r.step == 0) return fail("the step of axis {} should not be zero", p);
    // len >= r.size >= 1 here; both fit the signed range.
    const auto s = narrow<std::int64_t>(std::min(r.start, len - 1));
    const std::int64_t reach = checked_mul(r.step, narrow<std::int64_t>(r.size - 1));
    StridedRange d = r.step > 0 ? StridedRange{s, checked_add(checked_add(s, reach), 1), r.step}
                                : StridedRange{checked_add(s, reach), checked_add(s, 1), r.step};
    if (d.start < 0 || *d.end > narrow<std::int64_t>(len))
      return fail("the range {} does not fit axis {} of length {}", dbg(d), p, len);
    plan.ranges[p] = d;
  }
  return plan;
}

template <typename T>
Result<void> slice_array(Tensor& tensor, std::span<const StridedRange> ranges, TensorShape shape,
                         NdView<T> array) {
  NPU_TRY(utils::array_detail::check_strided_ranges(array.shape(), ranges));
  return set_array_with_shape<T>(tensor, std::move(shape), array.slice(ranges));
}

Result<void> slice(Tensor& tensor, std::span<const AxisRange> ranges) {
  if (auto* strided = tensor.shape.get_if<StridedShape>()) {
    std::vector<AxisSlice> slices;
    slices.reserve(ranges.size());
    for (const AxisRange& r : ranges)
      slices.push_back({AxisIndex(r.axis), r.start, r.size, r.step == 1 ? 1u : 0u});
    return strided->slice(slices);
  }
  auto plan = NPU_TRY(plan_slice(tensor.shape.unaligned_sizes(), ranges));
  TensorShape shape = tensor.shape;
  for (const AxisRange& r : ranges) shape.index_mut(r.axis) = r.size;
  return visit_scalar(tensor.element_type.kind(), [&]<typename T>(Scalar<T>) -> Result<void> {
    DataView<T> data = NPU_TRY(data_view<T>(tensor));
    return slice_array<T>(tensor, plan.ranges, std::move(shape), data.view);
  });
}

#define NPU_SCALAR_TYPE(T, name)                                                            \
  template Result<void> slice_array<T>(Tensor&, std::span<const StridedRange>, TensorShape, \
                                       NdView<T>);
#include "ir_common/scalar_types.def"
#include "ir_common/tensor/tensor.h"
#include "utils/algo/ndarray.h"
#undef NPU_SCALAR_TYPE

}  // namespace npu
