#pragma once
// The strided layout of an n-dimensional array view of a tensor buffer.

#include <cstdint>
#include <vector>

#include "utils/core/record.h"

namespace npu {

struct ArrayLayout {
  // One size per axis, outermost first.
  std::vector<std::uint64_t> sizes;
  // One element stride per axis; empty means the row-major strides of sizes.
  std::vector<std::uint64_t> strides;
  // Element offset of the first element.
  std::uint64_t offset = 0;
  NPU_RECORD(ArrayLayout, sizes, strides, offset)

  // Product of the sizes for empty strides; otherwise 0 when a size is 0, else
  // 1 + sum((size - 1) * stride). Stops when the stride list has another length.
  std::uint64_t extent() const;
};

}  // namespace npu
