#include "utils/algo/array/mask.h"

#include <algorithm>

#include "utils/core/checked.h"
#include "utils/core/text.h"

namespace npu::utils::array_detail {

Result<std::optional<std::vector<StridedRange>>> plan_mask(std::span<const std::uint64_t> shape,
                                                           std::span<const MaskPair> masking) {
  if (masking.size() != shape.size())
    return fail("the length of masking should be equal to the number of dimensions {}, but was {}",
                shape.size(), masking.size());
  for (std::size_t k = 0; k < shape.size(); ++k) {
    if (checked_add(masking[k].first, masking[k].second) > static_cast<std::int64_t>(shape[k]))
      return fail("the masking {} should not exceed shape {}",
                  dbg(std::vector<MaskPair>(masking.begin(), masking.end())),
                  dbg(std::vector<std::uint64_t>(shape.begin(), shape.end())));
  }
  std::vector<StridedRange> window;
  for (std::size_t k = 0; k < shape.size(); ++k) {
    const auto len = static_cast<std::int64_t>(shape[k]);
    const std::int64_t lo = std::max<std::int64_t>(masking[k].first, 0);
    const std::int64_t hi = len - std::max<std::int64_t>(masking[k].second, 0);
    if (lo >= hi) return std::nullopt;
    window.push_back({lo, hi, 1});
  }
  return window;
}

}  // namespace npu::utils::array_detail
