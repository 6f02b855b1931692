#include "ir_common/tensor/projection_plan.h"

#include <algorithm>
#include <utility>

#include "ir_common/shape/projection_shape.h"
#include "utils/core/checked.h"
#include "utils/core/integer.h"
#include "utils/core/text.h"

namespace npu {
namespace {

struct Part {
  std::uint64_t size;
  std::uint64_t stride;
};

Result<ProjectionAxisRecord> record_of(const AxisTagSize& axis, std::span<const AxisDesc> packed,
                                       const TensorShape& shape) {
  // Candidates innermost first, then stably by the stride of their tag.
  std::vector<const AxisDesc*> candidates;
  for (std::size_t i = packed.size(); i-- > 0;) {
    if (optional_identifier_eq(axis.tag, packed[i].tag)) candidates.push_back(&packed[i]);
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const AxisDesc* a, const AxisDesc* b) {
    return a->tag.stride().value_or(0) < b->tag.stride().value_or(0);
  });
  std::vector<Part> parts;
  std::uint64_t remaining = axis.size;
  for (const AxisDesc* d : candidates) {
    if (remaining <= 1) break;
    std::uint64_t taken = std::min(remaining, d->size);
    parts.push_back({taken, narrow<std::uint64_t>(d->stride)});
    remaining = utils::div_ceil(remaining, taken);
  }
  if (remaining > 1) {
    return fail("axis {} of size {} is not covered by the projection shape({})", disp(axis.tag),
                axis.size, disp(shape));
  }
  ProjectionAxisRecord record;
  std::uint64_t divisor = 1;
  record.multipliers.resize(parts.size());
  record.divisors.resize(parts.size());
  // The parts were taken innermost first; the record lists outermost first.
  for (std::size_t k = 0; k < parts.size(); ++k) {
    std::size_t i = parts.size() - 1 - k;
    record.multipliers[i] = parts[k].stride;
    record.divisors[i] = divisor;
    divisor = checked_mul(divisor, parts[k].size);
  }
  return record;
}

}  // namespace

Result<ProjectionIndexPlan> projection_index_plan(const Tensor& tensor,
                                                  std::span<const AxisTagSize> axes) {
  const ProjectionShape* shape = NPU_TRY(tensor.shape.as_projection());
  std::vector<AxisDesc> packed =
      ProjectionShape::from_buffer_shape(shape->to_axis_lists()).all_axes();
  ProjectionIndexPlan plan;
  plan.sizes.reserve(axes.size());
  plan.records.reserve(axes.size());
  for (const AxisTagSize& axis : axes) {
    ProjectionAxisRecord record = NPU_TRY(record_of(axis, packed, tensor.shape));
    plan.sizes.push_back(axis.size);
    plan.records.push_back(std::move(record));
  }
  return plan;
}

std::uint64_t projection_element_offset(std::uint64_t accumulator,
                                        std::span<const std::uint64_t> coordinates,
                                        std::span<const ProjectionAxisRecord> records) {
  if (coordinates.size() != records.size()) panic_unequal_length();
  for (std::size_t a = 0; a < records.size(); ++a) {
    const ProjectionAxisRecord& r = records[a];
    if (r.multipliers.size() != r.divisors.size()) panic_unequal_length();
    std::uint64_t c = coordinates[a];
    std::uint64_t part = 0;
    for (std::size_t i = 0; i < r.divisors.size(); ++i) {
      std::uint64_t q = checked_div(c, r.divisors[i]);
      c %= r.divisors[i];
      part = checked_add(part, checked_mul(r.multipliers[i], q));
    }
    accumulator = checked_add(accumulator, part);
  }
  return accumulator;
}

}  // namespace npu
