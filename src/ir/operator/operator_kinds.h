#pragma once
// The operator kinds as numbers (`OperatorKind`, the stored variant index)
// and their per-kind facts, from operator_kinds.def. Cheap to include: it
// needs none of the kind records.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "utils/core/record.h"

namespace npu::ir {

enum class OperatorKind : std::uint8_t {
#define NPU_OPERATOR_KIND(index, Kind, ...) Kind,
#include "ir/operator/operator_kinds.def"
#undef NPU_OPERATOR_KIND
};

// How the operators of a kind pass the axis layout of their inputs on (the
// table's `layout` column).
enum class LayoutRule : std::uint8_t {
  Implicit,
  Transparent,
  Attribute,
  Terminate,
  ByRank,    // Transparent when input and output have the same rank, else Terminate
  OwnField,  // the operator's own `layout_conversion_type`
  None,      // no layout conversion type
};
NPU_ENUM(LayoutRule, Implicit, Transparent, Attribute, Terminate, ByRank, OwnField, None)

// The constants of one kind, from the table.
struct OperatorKindInfo {
  std::string_view name;  // "Conv2d"
  std::size_t fields;     // number of fields of the kind's record
  LayoutRule layout;
};

inline constexpr std::array kOperatorKinds = {
#define NPU_OPERATOR_KIND(index, Kind, fields, layout) \
  OperatorKindInfo{#Kind, fields, LayoutRule::layout},
#include "ir/operator/operator_kinds.def"
#undef NPU_OPERATOR_KIND
};
inline constexpr std::size_t kOperatorKindCount = kOperatorKinds.size();

// The index column states each line's position.
#define NPU_OPERATOR_KIND(index, Kind, ...)                              \
  static_assert(static_cast<std::size_t>(OperatorKind::Kind) == (index), \
                "operator_kinds.def: the index of " #Kind " is its position");
#include "ir/operator/operator_kinds.def"
#undef NPU_OPERATOR_KIND

constexpr const OperatorKindInfo& kind_info(OperatorKind kind) {
  return kOperatorKinds[static_cast<std::size_t>(kind)];
}
constexpr std::string_view kind_name(OperatorKind kind) {
  return kind_info(kind).name;
}
constexpr std::size_t kind_field_count(OperatorKind kind) {
  return kind_info(kind).fields;
}
constexpr LayoutRule kind_layout_rule(OperatorKind kind) {
  return kind_info(kind).layout;
}

// Debug text of a kind: its name.
constexpr auto npu_enum_table(const OperatorKind*) {
  record::EnumTable<OperatorKind, kOperatorKindCount> table{};
  for (std::size_t i = 0; i < kOperatorKindCount; ++i) {
    table.names[i] = kOperatorKinds[i].name;
    table.values[i] = static_cast<OperatorKind>(i);
  }
  return table;
}

}  // namespace npu::ir
