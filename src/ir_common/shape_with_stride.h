#pragma once
// The memory view of a shape: axis sizes and per-axis element strides, no
// strides meaning row-major over the sizes. Strides count elements of the
// viewed type, never bytes.

#include <cstdint>
#include <span>
#include <vector>

#include "utils/core/record.h"

namespace npu {

struct ShapeWithStride {
  std::vector<std::uint64_t> shape;
  std::vector<std::uint64_t> stride;
  NPU_RECORD(ShapeWithStride, shape, stride)

  // Row-major over `sizes`.
  static ShapeWithStride from_shape(std::span<const std::uint64_t> sizes);

  // The number of consecutive elements the view reaches from its first one:
  // the product of the sizes without strides; otherwise 0 when a size is 0,
  // else 1 + the sum of (size - 1) x stride. Overflow stops; a stride list of
  // another length than the sizes stops.
  std::uint64_t extent() const;

  // The element strides: `stride`, or the row-major strides of `shape`.
  std::vector<std::uint64_t> strides() const;
};

}  // namespace npu
