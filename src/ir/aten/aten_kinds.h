#pragma once
// The records of the ATen operator kinds, one per line of aten_kinds.def, in
// this namespace: `aten::Convolution`, `aten::Copy_`, each with its
// attributes as members in table order, and the record forms of the facility
// (`Convolution { bias: None, .. }`; the stored form is the attributes in
// order). Include this header to build an `AtenOperator` of a given kind or
// to read its attributes (`op.get_if<aten::Cat>()->tensors`).

#include "ir/aten/aten_operator.h"
#include "ir/aten/aten_types.h"
#include "utils/core/record.h"

namespace npu::ir::aten {

#define NPU_ATEN_DECLARE_FIELD_(Type, name) Type name{};
#define NPU_ATEN_FIELD_DECL_(ctx, field) NPU_ATEN_DECLARE_FIELD_ field
#define NPU_ATEN_FIELD_NAME_(Type, name) name
#define NPU_ATEN_FIELD_LISTED_(Record, field) \
  NPU_RECORD_TABLE_FIELD(Record, NPU_ATEN_FIELD_NAME_ field)
#define NPU_ATEN_KIND(Name, ...)                               \
  struct Name {                                                \
    NPU_PP_FOR_EACH(NPU_ATEN_FIELD_DECL_, ~, __VA_ARGS__)      \
    NPU_RECORD_TABLE_BEGIN(Name)                               \
    NPU_PP_FOR_EACH(NPU_ATEN_FIELD_LISTED_, Name, __VA_ARGS__) \
    NPU_RECORD_TABLE_END(Name)                                 \
  };

#include "ir/aten/aten_kinds.def"
#undef NPU_ATEN_KIND
#undef NPU_ATEN_FIELD_LISTED_
#undef NPU_ATEN_FIELD_NAME_
#undef NPU_ATEN_FIELD_DECL_
#undef NPU_ATEN_DECLARE_FIELD_

}  // namespace npu::ir::aten
