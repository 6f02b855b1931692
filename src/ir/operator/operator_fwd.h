#pragma once
// Declarations of the operator record, its kind variant and the kind records
// (operator.h, operator_option.h), for headers that only name them.

namespace npu::ir {

struct Operator;
class OperatorOption;

namespace op {
#define NPU_OPERATOR_KIND(index, Kind, ...) struct Kind;
#include "ir/operator/operator_kinds.def"
#undef NPU_OPERATOR_KIND
}  // namespace op

}  // namespace npu::ir
