#pragma once
// The producers of lookup tables: each walks the 256 codes of an 8-bit input
// type in increasing order (-128..127 or 0..255) and writes the result for
// code q at the table index of q's bit pattern. Three forms:
//
// - function form: dequantize the code, apply a real function in binary64,
//   convert to the entry type (integer entries by `quantize` with the output
//   zero point and scale; f32 by rounding to nearest even; f16 rounded once
//   from binary64; bf16 through binary32 with NaN 0x7FC0, subnormals to
//   signed zero and overflow to the largest finite value);
// - constant-operand form: a requantizer applied to the code and one
//   constant code, in either operand order;
// - two-table form: a requantizer applied to the entries of two tables at the
//   same index.
//
// Stops: an abnormal input scale, or output scale of an integer entry type
// ("abnormal scale: <s>"), overflow of code - zero point, a source table
// without exactly one axis or with too few entries.

#include <cstdint>
#include <variant>

#include "alu/requantizer.h"
#include "ir_common/tensor/lookup_table.h"
#include "utils/algo/ndarray.h"
#include "utils/core/record.h"

namespace npu {

// The code types of table inputs.
template <typename C>
concept TableCode = std::same_as<C, std::int8_t> || std::same_as<C, std::uint8_t>;

// The real functions of the function form.
namespace table_fn {
struct Dequantize {
  NPU_RECORD(Dequantize)
};
struct Abs {
  NPU_RECORD(Abs)
};
// Square root; NaN below 0.
struct Sqrt {
  NPU_RECORD(Sqrt)
};
// x when x >= 0, else x x alpha.
struct LeakyRelu {
  double alpha = 0;
  NPU_RECORD(LeakyRelu, alpha)
};
struct Exp {
  NPU_RECORD(Exp)
};
struct Log {
  NPU_RECORD(Log)
};
struct Sigmoid {
  NPU_RECORD(Sigmoid)
};
struct Silu {
  NPU_RECORD(Silu)
};
struct Softplus {
  NPU_RECORD(Softplus)
};
struct Tanh {
  NPU_RECORD(Tanh)
};
struct Erf {
  NPU_RECORD(Erf)
};
struct Gelu {
  NPU_RECORD(Gelu)
};
// alpha is a binary32, widened where it is used.
struct Elu {
  float alpha = 0;
  NPU_RECORD(Elu, alpha)
};
// pow(x, power).
struct PowConstantPower {
  double power = 0;
  NPU_RECORD(PowConstantPower, power)
};
// pow(base, x).
struct PowConstantBase {
  double base = 0;
  NPU_RECORD(PowConstantBase, base)
};
}  // namespace table_fn

using TableFunction =
    std::variant<table_fn::Dequantize, table_fn::Abs, table_fn::Sqrt, table_fn::LeakyRelu,
                 table_fn::Exp, table_fn::Log, table_fn::Sigmoid, table_fn::Silu,
                 table_fn::Softplus, table_fn::Tanh, table_fn::Erf, table_fn::Gelu, table_fn::Elu>;
using PowFunction = std::variant<table_fn::PowConstantPower, table_fn::PowConstantBase>;

// The function of a table at one dequantized value, in binary64.
double evaluate(const TableFunction& f, double x);
double evaluate(const PowFunction& f, double x);

// The quantization of a table's input codes and of its entries; float entry
// types ignore the output pair.
struct TableQuantization {
  double input_scale = 1;
  std::int32_t input_zero_point = 0;
  double output_scale = 1;
  std::int32_t output_zero_point = 0;
  NPU_RECORD(TableQuantization, input_scale, input_zero_point, output_scale, output_zero_point)
};

// A binary64 result as a table entry of type O (see the head of this file).
template <TableEntry O>
O to_table_entry(double y, std::int32_t zero_point, double scale);

// Function form: every (function, code type, entry type) pair.
template <TableCode C, TableEntry O>
NdArray<O> function_table(const TableFunction& f, const TableQuantization& q);
// Pow with a constant operand; its entries have the code type.
template <TableCode C>
NdArray<C> pow_table(const PowFunction& f, const TableQuantization& q);

// Which operand of the requantizer the table's code is.
enum class CodeOperand : std::uint8_t { First, Second };
NPU_ENUM(CodeOperand, First, Second)

// Constant-operand form: the requantizer applied to (code, constant) or to
// (constant, code).
template <TableCode C>
NdArray<C> add_constant_table(const alu::AddRequantizer& r, C constant, CodeOperand code);
template <TableCode C>
NdArray<C> mul_constant_table(const alu::MulRequantizer& r, C constant, CodeOperand code);
template <TableCode C>
NdArray<C> div_constant_table(const alu::DivRequantizer& r, C constant, CodeOperand code);

// Two-table form: entry k is the requantizer applied to a[k] and b[k]; the
// views may have any stride.
template <TableCode C>
NdArray<C> add_tables(const alu::AddRequantizer& r, NdView<C> a, NdView<C> b);
template <TableCode C>
NdArray<C> mul_tables(const alu::MulRequantizer& r, NdView<C> a, NdView<C> b);
template <TableCode C>
NdArray<C> div_tables(const alu::DivRequantizer& r, NdView<C> a, NdView<C> b);

}  // namespace npu
