#include "ir_common/tensor/slice.h"

#include <algorithm>

#include "utils/checked.h"
#include "utils/text.h"

namespace npu {

Result<SlicePlan> plan_slice(std::span<const std::uint64_t> sizes,
                             std::span<const AxisRange> ranges) {
  SlicePlan plan;
  plan.sizes.assign(sizes.begin(), sizes.end());
  plan.ranges.reserve(sizes.size());
  for (std::uint64_t size : sizes) plan.ranges.push_back({0, narrow<std::int64_t>(size), 1});
  for (const AxisRange& r : ranges) {
    const std::size_t p = r.axis;
    if (p >= sizes.size())
      panic("index out of bounds: the len is {} but the index is {}", sizes.size(), p);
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

}  // namespace npu
