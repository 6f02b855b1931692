#pragma once
// Vector-ops programs: input operands and single-assignment instructions,
// each defining one operand by an expression over operands (unary, binary,
// reduction, conditional branch or number-format conversion).
//
// An `Expression` nests through the arms of its Branch variant: an arm is the
// instructions run in it and the expression that gives its value, held in a
// `Box`. Reading stored data stops at the reader's nesting limit rather than
// at the end of the stack. Copies, the hash, the debug text and the stored
// form of `Expression` are compiled once, in vector_ops.cc.

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ir/pass_ops/alu_ops.h"
#include "ir/vector_ops/operand.h"
#include "ir_common/axis/axis_tag.h"
#include "utils/core/box.h"
#include "utils/core/record.h"

namespace npu::stored {
class Writer;
class Reader;
}  // namespace npu::stored

namespace npu::ir::vector_ops {

namespace reduce_axes {
struct Tag {
  std::vector<AxisTag> value;
  NPU_TUPLE(Tag, value)
};
struct Position {
  std::vector<std::uint64_t> value;
  NPU_TUPLE(Position, value)
};
}  // namespace reduce_axes

// The axes a reduction runs over: by tag or by position.
struct ReduceAxes {
  using Tag = reduce_axes::Tag;
  using Position = reduce_axes::Position;
  std::variant<Tag, Position> value;
  NPU_TRANSPARENT(ReduceAxes, value)
};

namespace conversion_kind {
struct FxpToFp {
  std::uint32_t int_width = 0;
  NPU_RECORD(FxpToFp, int_width)
};
struct FpToFxp {
  std::uint32_t int_width = 0;
  NPU_RECORD(FpToFxp, int_width)
};
struct FxpAsFp {
  NPU_RECORD(FxpAsFp)
};
struct FpAsFxp {
  NPU_RECORD(FpAsFxp)
};
}  // namespace conversion_kind

// A change of number format: between fixed and floating point by value, or a
// reinterpretation of the bits.
struct ConversionKind {
  using FxpToFp = conversion_kind::FxpToFp;
  using FpToFxp = conversion_kind::FpToFxp;
  using FxpAsFp = conversion_kind::FxpAsFp;
  using FpAsFxp = conversion_kind::FpAsFxp;
  std::variant<FxpToFp, FpToFxp, FxpAsFp, FpAsFxp> value;
  NPU_TRANSPARENT(ConversionKind, value)
};

struct Instruction;
class Expression;

namespace expression {
struct Identity {
  Operand operand;
  NPU_TUPLE(Identity, operand)
};
struct Unary {
  pass_ops::UnOp operator_ = pass_ops::UnOp::Exp;
  Operand operand;
  NPU_RECORD(Unary, operator_, operand)
};
struct Binary {
  pass_ops::BinOp operator_ = pass_ops::BinOp::BitAnd;
  Operand lhs;
  Operand rhs;
  NPU_RECORD(Binary, operator_, lhs, rhs)
};
struct Reduce {
  pass_ops::LocalReduceOp operator_ = pass_ops::LocalReduceOp::LocalReduceAddFxpSat;
  ReduceAxes axes;
  Operand operand;
  NPU_RECORD(Reduce, operator_, axes, operand)
};
// The instructions of one arm of a branch, and the arm's value.
using Arm = std::pair<std::vector<Instruction>, Box<Expression>>;
struct Branch {
  Condition condition;
  Arm true_branch;
  Arm false_branch;
  NPU_RECORD(Branch, condition, true_branch, false_branch)
};
struct Conversion {
  ConversionKind conversion;
  Operand operand;
  NPU_RECORD(Conversion, conversion, operand)
};
}  // namespace expression

class Expression {
 public:
  using Identity = expression::Identity;
  using Unary = expression::Unary;
  using Binary = expression::Binary;
  using Reduce = expression::Reduce;
  using Arm = expression::Arm;
  using Branch = expression::Branch;
  using Conversion = expression::Conversion;
  using Variant = std::variant<Identity, Unary, Binary, Reduce, Branch, Conversion>;

  Variant value;
  NPU_TRANSPARENT(Expression, value)

  Expression();
  template <typename V>
  requires(std::is_constructible_v<Variant, V&&> &&
           !std::is_same_v<std::remove_cvref_t<V>, Expression>) Expression(V&& v)
      : value(std::forward<V>(v)) {}  // NOLINT: implicit on purpose
  Expression(const Expression&);
  Expression(Expression&&) noexcept;
  Expression& operator=(const Expression&);
  Expression& operator=(Expression&&) noexcept;
  ~Expression();

  // The hooks of the record facility, found only for a Expression itself (an
  // alternative converts to one implicitly, and must not reach them).
  friend std::uint64_t npu_hash(const Expression& e) { return hash(e); }
  friend void npu_debug(std::string& out, const Expression& e) { debug(out, e); }
  friend std::uint64_t npu_stored_size(const Expression& e) { return stored_size(e); }
  friend void npu_stored_write(stored::Writer& w, const Expression& e) { write(w, e); }
  friend void npu_stored_read(stored::Reader& r, Expression& e) { read(r, e); }

 private:
  static std::uint64_t hash(const Expression& e);
  static void debug(std::string& out, const Expression& e);
  static std::uint64_t stored_size(const Expression& e);
  static void write(stored::Writer& w, const Expression& e);
  static void read(stored::Reader& r, Expression& e);
};

// One statement: `def = expr`.
struct Instruction {
  Operand def;
  Expression expr;
  NPU_RECORD(Instruction, def, expr)
};

struct VectorOps {
  std::vector<Operand> inputs;
  std::vector<Instruction> insts;
  NPU_RECORD(VectorOps, inputs, insts)
};

}  // namespace npu::ir::vector_ops
