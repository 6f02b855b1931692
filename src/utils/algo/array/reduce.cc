#include "utils/algo/array/reduce.h"

#include <algorithm>

#include "utils/algo/array/axis_helpers.h"
#include "utils/core/checked.h"

namespace npu::utils::array_detail {

ReducePlan plan_reduction(std::span<const std::uint64_t> shape, std::span<const std::uint64_t> axes,
                          bool keep_dims) {
  auto reduced = [&](std::uint64_t axis) { return std::ranges::find(axes, axis) != axes.end(); };

  // Runs of adjacent axes with the same status.
  std::vector<bool> run_reduced;
  ReducePlan plan;
  for (std::uint64_t a = 0; a < shape.size(); ++a) {
    bool r = reduced(a);
    if (run_reduced.empty() || run_reduced.back() != r) {
      run_reduced.push_back(r);
      plan.run_sizes.push_back(1);
    }
    plan.run_sizes.back() = checked_mul(plan.run_sizes.back(), shape[a]);
  }
  const std::uint64_t runs = plan.run_sizes.size();
  std::vector<std::uint64_t> reduced_runs;
  std::vector<std::uint64_t> kept_sizes;
  for (std::uint64_t r = 0; r < runs; ++r) {
    if (run_reduced[r]) {
      reduced_runs.push_back(r);
    } else {
      kept_sizes.push_back(plan.run_sizes[r]);
    }
  }
  std::vector<std::uint64_t> output = row_major_strides(kept_sizes);
  std::vector<std::uint64_t> per_run = strides_with_zero_axes(reduced_runs, output, 0, runs);
  std::vector<std::uint64_t> input = row_major_strides(plan.run_sizes);
  for (std::uint64_t r = 0; r < runs; ++r) {
    plan.input_strides.push_back(narrow<std::int64_t>(input[r]));
    plan.output_strides.push_back(narrow<std::int64_t>(per_run[r]));
  }
  for (std::uint64_t a = 0; a < shape.size(); ++a) {
    if (!reduced(a)) {
      plan.result_shape.push_back(shape[a]);
    } else if (keep_dims) {
      plan.result_shape.push_back(1);
    }
  }
  return plan;
}

}  // namespace npu::utils::array_detail
