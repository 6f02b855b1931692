#pragma once
// How the fetch unit walks its operand: a plain loop nest over a projection, a
// loop whose one axis takes listed indices, or a table lookup.

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "ir_common/access/projection.h"
#include "ir_common/axis/axis_tag.h"
#include "ir_common/element_type.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

struct TensorLoop {
  NPU_RECORD(TensorLoop)
};
struct IndirectLoop {
  AxisTag indirect_axis;
  std::vector<std::uint16_t> indirect_indices;
  NPU_RECORD(IndirectLoop, indirect_axis, indirect_indices)
};
struct TableLookUp {
  std::vector<std::uint8_t> table;
  ElementType value_type;
  std::uint64_t table_dup_count = 0;
  NPU_RECORD(TableLookUp, table, value_type, table_dup_count)
};

struct FetchMode {
  std::variant<TensorLoop, IndirectLoop, TableLookUp> value;
  NPU_TRANSPARENT(FetchMode, value)

  // Applies `edit` to the projection of a tensor loop; the other modes refuse.
  Result<void> modify_projection(Projection& projection,
                                 const std::function<void(Projection&)>& edit) const;
};

// The projection counted in bytes of elements of `type`.
void to_byte_units(Projection& projection, const ElementType& type);
// Every stride times the bit width of `type`, divided by 8; the base is kept.
void strides_to_bytes(Projection& projection, const ElementType& type);

}  // namespace npu
