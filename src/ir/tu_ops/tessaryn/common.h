#pragma once
// Where a loaded right-hand operand of the vector engine comes from, and the
// tiling and slicing applied to it as it is loaded.

#include <cstdint>
#include <variant>

#include "ir_common/axis/axis_tag.h"
#include "utils/core/record.h"

namespace npu::ir::tu_ops::tessaryn {

// The alternatives of an enum with data are records named `EnumVariant`,
// reached as `Enum::Variant` and printed by the variant's name.

// The vector register file.
struct RhsIdVrf {
  std::uint64_t id = 0;
  NPU_RECORD_NAMED(RhsIdVrf, "Vrf", id)
};
// One row of the vector accumulator.
struct RhsIdVacc {
  std::uint64_t id = 0;
  std::uint64_t row_id = 0;
  NPU_RECORD_NAMED(RhsIdVacc, "Vacc", id, row_id)
};
// The branch log.
struct RhsIdBrLog {
  std::uint64_t id = 0;
  NPU_RECORD_NAMED(RhsIdBrLog, "BrLog", id)
};
struct RhsId {
  using Vrf = RhsIdVrf;
  using Vacc = RhsIdVacc;
  using BrLog = RhsIdBrLog;
  std::variant<Vrf, Vacc, BrLog> value;
  NPU_TRANSPARENT(RhsId, value)
};

struct Tile {
  AxisPosition axis_pos;
  AxisTag axis;
  std::uint64_t size = 0;
  NPU_RECORD(Tile, axis_pos, axis, size)
};

struct Slice {
  AxisTag axis;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  NPU_RECORD(Slice, axis, offset, size)
};

}  // namespace npu::ir::tu_ops::tessaryn
