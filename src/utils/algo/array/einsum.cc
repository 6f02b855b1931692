#include "utils/algo/array/einsum.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <set>

#include "utils/core/checked.h"
#include "utils/core/error.h"

namespace npu::utils {

namespace {

bool contains(std::span<const std::uint64_t> labels, std::uint64_t label) {
  return std::ranges::find(labels, label) != labels.end();
}

std::vector<std::uint64_t> to_vec(std::span<const std::uint64_t> s) {
  return {s.begin(), s.end()};
}

}  // namespace

ChunkShapes chunk_shapes(std::span<const std::uint64_t> output,
                         std::span<const std::uint64_t> contracted, std::uint64_t bound) {
  const std::size_t n = output.size();
  const std::size_t total = checked_add(n, contracted.size());
  // The running products of the output lengths, all of them formed.
  std::vector<std::uint64_t> products{1};
  for (std::uint64_t len : output) products.push_back(checked_mul(products.back(), len));
  std::size_t split = n;
  for (std::size_t j = 0; j <= n; ++j) {
    if (products[j] >= bound) {
      split = j;
      break;
    }
  }
  ChunkShapes shapes;
  shapes.grid.assign(output.begin(), output.end());
  shapes.grid.resize(total, 1);
  shapes.result_block = shapes.grid;
  shapes.operand_block.assign(output.begin(), output.end());
  shapes.operand_block.insert(shapes.operand_block.end(), contracted.begin(), contracted.end());
  std::fill_n(shapes.result_block.begin(), split, 1);
  std::fill_n(shapes.operand_block.begin(), split, 1);
  return shapes;
}

namespace array_detail {

LabelOrder plan_label_order(std::span<const std::uint64_t> labels,
                            std::span<const std::uint64_t> shape,
                            std::span<const LabelLength> target) {
  LabelOrder plan;
  plan.labels = to_vec(labels);
  std::vector<std::uint64_t> target_labels;
  target_labels.reserve(target.size());
  for (const auto& [label, len] : target) {
    target_labels.push_back(label);
    auto at = std::ranges::find(plan.labels, label);
    if (at == plan.labels.end()) {
      plan.appended.push_back(len);
      plan.labels.push_back(label);
    } else if (auto pos = static_cast<std::size_t>(at - plan.labels.begin());
               pos < shape.size() && shape[pos] != len) [[unlikely]] {
      panic("label {} has length {} but the target order gives it length {}", label, shape[pos],
            len);
    }
  }
  // The permutation with target[i] = labels[p[i]]: it exists exactly when the
  // labels are a rearrangement of the target labels without repetitions.
  bool valid = plan.labels.size() == target_labels.size();
  std::vector<bool> used(plan.labels.size());
  for (std::size_t i = 0; valid && i < target_labels.size(); ++i) {
    auto at = std::ranges::find(plan.labels, target_labels[i]);
    auto pos = static_cast<std::size_t>(at - plan.labels.begin());
    valid = at != plan.labels.end() && !used[pos];
    if (valid) {
      used[pos] = true;
      plan.permutation.push_back(pos);
    }
  }
  if (!valid) [[unlikely]]
    panic("invalid permutation from: {}, to {}", dbg(plan.labels), dbg(target_labels));
  plan.labels = std::move(target_labels);
  return plan;
}

void check_label_count(std::size_t rank, std::size_t labels) {
  if (rank != labels) [[unlikely]]
    panic("assertion `left == right` failed\n  left: {}\n right: {}", rank, labels);
}

void check_output_labels(std::span<const std::uint64_t> lhs, std::span<const std::uint64_t> rhs,
                         std::span<const std::uint64_t> output) {
  for (std::uint64_t label : output)
    if (!contains(lhs, label) && !contains(rhs, label)) [[unlikely]]
      panic("invalid output axis: {}", label);
}

void check_contraction_order(std::span<const std::uint64_t> lhs, std::span<const std::uint64_t> rhs,
                             std::span<const std::uint64_t> output,
                             std::span<const std::uint64_t> order, const std::string& einsum) {
  std::set<std::uint64_t> operands(lhs.begin(), lhs.end());
  operands.insert(rhs.begin(), rhs.end());
  std::set<std::uint64_t> named(output.begin(), output.end());
  named.insert(order.begin(), order.end());
  if (operands != named) [[unlikely]]
    panic("assertion `left == right` failed: invalid Einsum: {}\n  left: {}\n right: {}", einsum,
          dbg(operands), dbg(named));
}

std::vector<LabelLength> axis_lengths(std::span<const std::uint64_t> lhs_labels,
                                      std::span<const std::uint64_t> lhs_shape,
                                      std::span<const std::uint64_t> rhs_labels,
                                      std::span<const std::uint64_t> rhs_shape,
                                      std::span<const std::uint64_t> output,
                                      const std::optional<std::vector<std::uint64_t>>& order) {
  std::vector<std::uint64_t> sequence = to_vec(output);
  if (order) {
    sequence.insert(sequence.end(), order->begin(), order->end());
  } else {
    std::set<std::uint64_t> yielded;
    for (auto labels : {lhs_labels, rhs_labels})
      for (std::uint64_t label : labels)
        if (!contains(output, label) && yielded.insert(label).second) sequence.push_back(label);
  }
  auto length_in = [](std::span<const std::uint64_t> labels, std::span<const std::uint64_t> shape,
                      std::uint64_t label) -> std::optional<std::uint64_t> {
    const std::size_t n = std::min(labels.size(), shape.size());
    for (std::size_t i = 0; i < n; ++i)
      if (labels[i] == label) return shape[i];
    return std::nullopt;
  };
  std::vector<LabelLength> out;
  out.reserve(sequence.size());
  for (std::uint64_t label : sequence) {
    auto len = length_in(lhs_labels, lhs_shape, label);
    if (!len) len = length_in(rhs_labels, rhs_shape, label);
    if (!len) [[unlikely]]
      panic("invalid axis: {}", label);
    out.emplace_back(label, *len);
  }
  return out;
}

void check_grids(std::span<const std::uint64_t> lhs, std::span<const std::uint64_t> rhs,
                 std::span<const std::uint64_t> grid) {
  if (!std::ranges::equal(lhs, grid) || !std::ranges::equal(rhs, grid)) [[unlikely]]
    panic("block grids {} and {} differ from {}", dbg(to_vec(lhs)), dbg(to_vec(rhs)),
          dbg(to_vec(grid)));
}

void width_mismatch(std::size_t got, std::uint64_t width) {
  panic("source slice length ({}) does not match destination slice length ({})", got, width);
}

void parallel_for(std::uint64_t count,
                  const std::function<void(std::uint64_t, std::uint64_t)>& body) {
  if (count == 0) return;
  if (count == 1) {
    body(0, 1);
    return;
  }
  tbb::parallel_for(tbb::blocked_range<std::uint64_t>(0, count),
                    [&](const tbb::blocked_range<std::uint64_t>& r) { body(r.begin(), r.end()); });
}

}  // namespace array_detail
}  // namespace npu::utils
