#pragma once
// The operands of vector-ops programs, and the condition of a branch
// expression that compares two of them.

#include <cstdint>
#include <variant>

#include "utils/core/record.h"

namespace npu::ir::vector_ops {

// The variants of the enums of vector-ops programs live in namespaces named
// after their enum and are reachable as members (`Operand::Tensor`): defined
// inside the enum's class, a variant with default member initialisers could
// not be default-constructed until that class is complete.
namespace operand {
struct Tensor {
  std::uint64_t value = 0;
  NPU_TUPLE(Tensor, value)
};
struct ConstFloat {
  float inner = 0;
  NPU_RECORD(ConstFloat, inner)
};
struct ConstInt {
  std::int32_t value = 0;
  NPU_TUPLE(ConstInt, value)
};
}  // namespace operand

// A tensor of the program (an input or a value an instruction defines, by
// number) or a constant.
struct Operand {
  using Tensor = operand::Tensor;
  using ConstFloat = operand::ConstFloat;
  using ConstInt = operand::ConstInt;
  std::variant<Tensor, ConstFloat, ConstInt> value;
  NPU_TRANSPARENT(Operand, value)
};

enum class CompareOp : std::uint32_t {
  NotEqual,
  LessOrEqual,
  GreaterOrEqual,
  LessOrEqualUnsigned,
  GreaterOrEqualUnsigned,
};
NPU_ENUM(CompareOp, NotEqual, LessOrEqual, GreaterOrEqual, LessOrEqualUnsigned,
         GreaterOrEqualUnsigned)

// `lhs operator rhs`, the test of a branch expression.
struct Condition {
  CompareOp operator_ = CompareOp::NotEqual;
  Operand lhs;
  Operand rhs;
  NPU_RECORD(Condition, operator_, lhs, rhs)
};

}  // namespace npu::ir::vector_ops
