#pragma once
// Where the elements of a dense array land in a tensor laid out by a
// projection shape. The dense array follows a list of logical axes in
// row-major order; each logical axis is spread over the layout axes whose tag
// names it (for example an outer in-slice part and an inner tail part), and
// the plan records, per logical axis, the packed stride of each part and how
// many logical positions one step of that part spans.
//
//   auto plan = projection_index_plan(tensor, axes);   // axes: tag and size
//   // logical C of 6 over packed C parts of sizes 4 (stride 1) and 2
//   // (stride 4): multipliers [4, 1], divisors [4, 1]
//   projection_element_offset(0, {5}, plan->records);  // 4 + 1 = 5
//
// Positions count elements of the packed layout (`ProjectionShape::
// from_buffer_shape` of the shape's axis lists); the strides and bases stored
// in the projection shape play no part.

#include <cstdint>
#include <span>
#include <vector>

#include "ir_common/axis/axis_desc.h"
#include "ir_common/tensor/tensor.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

// The parts of one logical axis, outermost first: the packed stride of each
// part and the logical positions one step of it spans (the last divisor is
// 1). Both lists are empty for an axis of size 0 or 1.
struct ProjectionAxisRecord {
  std::vector<std::uint64_t> multipliers;
  std::vector<std::uint64_t> divisors;
  NPU_RECORD(ProjectionAxisRecord, multipliers, divisors)
};

struct ProjectionIndexPlan {
  // The index walk: [0, size) per logical axis, row-major (last fastest).
  std::vector<std::uint64_t> sizes;
  std::vector<ProjectionAxisRecord> records;
  NPU_RECORD(ProjectionIndexPlan, sizes, records)
};

// The plan of a projection-shaped tensor for the logical axes `axes`. The
// parts of a logical axis with tag t are the packed layout's axes whose tag u
// satisfies `optional_identifier_eq(t, u)`, taken innermost first and stably
// ordered by the stride of their tag (0 for a tag without one); each part
// covers min(remaining, its size) positions and the remaining count is
// divided by that, rounded up, until at most 1 is left.
// Errors: "tensor shape(<shape>) should be a projection."; "axis <tag>
// of size <n> is not covered by the projection shape(<shape>)" when the parts
// of an axis cannot hold all its positions (they would land on other
// elements). A part of size 0 met while positions remain stops with
// "attempt to divide by zero"; overflow stops.
Result<ProjectionIndexPlan> projection_index_plan(const Tensor& tensor,
                                                  std::span<const AxisTagSize> axes);

// `accumulator` plus the element position of the index tuple `coordinates`:
// for each logical axis, c = its coordinate, and for each part in order the
// part adds multiplier x (c / divisor), then c = c mod divisor. A coordinate
// count other than the record count, or records whose two lists differ in
// length, stop with the unequal-length stop; a divisor of 0 with "attempt to
// divide by zero"; overflow stops.
std::uint64_t projection_element_offset(std::uint64_t accumulator,
                                        std::span<const std::uint64_t> coordinates,
                                        std::span<const ProjectionAxisRecord> records);

}  // namespace npu
