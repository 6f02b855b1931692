#include "utils/algo/array/strided_slice.h"

#include "utils/core/checked.h"
#include "utils/core/text.h"

namespace npu::utils {

std::int64_t strided_len(const StridedRange& range) {
  if (!range.end) panic_missing();
  const std::int64_t end = *range.end;
  if (end <= range.start) return 0;
  return checked_add(checked_div(checked_sub(checked_sub(end, range.start), 1), range.step), 1);
}

namespace array_detail {

Result<void> check_strided_ranges(std::span<const std::uint64_t> shape,
                                  std::span<const StridedRange> ranges) {
  if (ranges.size() != shape.size())
    return fail("the length of ranges should be equal to the number of dimensions, {}, but was {}",
                shape.size(), ranges.size());
  for (std::size_t a = 0; a < shape.size(); ++a) {
    const StridedRange& r = ranges[a];
    const auto n = static_cast<std::int64_t>(shape[a]);
    auto fits = [n](std::int64_t v) { return v < 0 ? v >= -n : v <= n; };
    if (r.step == 0) return fail("the step of axis {} should not be zero", a);
    if (!fits(r.start) || (r.end && !fits(*r.end)))
      return fail("the range {} does not fit axis {} of length {}", dbg(r), a, n);
  }
  return {};
}

}  // namespace array_detail
}  // namespace npu::utils
