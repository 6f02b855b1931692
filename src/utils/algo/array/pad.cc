#include "utils/algo/array/pad.h"

#include <algorithm>

#include "utils/core/checked.h"
#include "utils/core/text.h"

namespace npu::utils {

std::vector<std::int64_t> pad_output_shape(std::span<const std::uint64_t> lengths,
                                           std::span<const PadPair> padding) {
  NPU_ASSERT(lengths.size() == padding.size());
  std::vector<std::int64_t> out;
  out.reserve(lengths.size());
  for (std::size_t k = 0; k < lengths.size(); ++k)
    out.push_back(checked_add(checked_add(narrow<std::int64_t>(lengths[k]), padding[k].first),
                              padding[k].second));
  return out;
}

std::pair<std::vector<PadPair>, std::vector<PadPair>> split_padding(
    std::span<const PadPair> padding) {
  std::vector<PadPair> grow;
  std::vector<PadPair> crop;
  grow.reserve(padding.size());
  crop.reserve(padding.size());
  for (const auto& [before, after] : padding) {
    std::int64_t crop_before = before < 0 ? checked_neg(before) : 0;
    std::int64_t crop_after = after < 0 ? checked_neg(after) : 0;
    grow.emplace_back(std::max<std::int64_t>(before, 0), std::max<std::int64_t>(after, 0));
    crop.emplace_back(crop_before, crop_after);
  }
  return {std::move(grow), std::move(crop)};
}

namespace array_detail {

Result<PadPlan> plan_padding(std::span<const std::uint64_t> lengths,
                             std::span<const PadPair> padding) {
  if (padding.size() != lengths.size())
    return fail(
        "the length of padding should be equal to the number of dimensions, {}, but was {} ",
        lengths.size(), padding.size());
  std::vector<std::int64_t> shape = pad_output_shape(lengths, padding);
  if (std::ranges::any_of(shape, [](std::int64_t d) { return d <= 0; }))
    return fail("output shape ({}) should be positive", dbg(shape));

  PadPlan plan;
  plan.shape.assign(shape.begin(), shape.end());
  auto [grow, crop] = split_padding(padding);
  plan.keeps_elements = true;
  for (std::size_t k = 0; k < lengths.size(); ++k) {
    const auto len = static_cast<std::int64_t>(lengths[k]);
    const std::int64_t start = crop[k].first;
    const std::int64_t end = checked_sub(len, crop[k].second);
    // The crops of this axis meet or pass each other: no input element
    // survives, and the output holds the fill value only.
    if (start >= end) {
      plan.keeps_elements = false;
      plan.kept.clear();
      plan.written.clear();
      break;
    }
    plan.kept.push_back({start, end, 1});
    plan.written.push_back({grow[k].first, checked_sub(shape[k], grow[k].second), 1});
  }
  return plan;
}

}  // namespace array_detail
}  // namespace npu::utils
