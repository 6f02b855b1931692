#pragma once
// An axis of a second-generation commit unit: a single axis (Leaf) with its
// tag, size and position in the original tensor, or one merged from an outer
// and an inner part (Merged).
//
// Stored form: the u32 variant index, then the variant's fields in order.

#include <cstdint>
#include <variant>

#include "ir_common/axis/axis_desc.h"
#include "utils/core/record.h"

namespace npu::ir::tu_ops::tessaryn {

struct AxisInfoLeaf {
  AxisTagSize axis_tag_size;
  std::uint64_t origin = 0;
  NPU_RECORD_NAMED(AxisInfoLeaf, "Leaf", axis_tag_size, origin)
};
struct AxisInfoMerged {
  std::uint64_t outer = 0;
  std::uint64_t inner = 0;
  AxisTagSize axis_tag_size;
  NPU_RECORD_NAMED(AxisInfoMerged, "Merged", outer, inner, axis_tag_size)
};

struct AxisInfo {
  using Leaf = AxisInfoLeaf;
  using Merged = AxisInfoMerged;

  std::variant<Leaf, Merged> value;
  NPU_TRANSPARENT(AxisInfo, value)
};

}  // namespace npu::ir::tu_ops::tessaryn
