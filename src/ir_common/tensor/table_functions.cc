#include "ir_common/tensor/table_functions.h"

#include <cmath>
#include <limits>

#include "ir_common/tensor/quantize_array.h"
#include "numeric/quantize.h"
#include "utils/algo/scalar.h"

namespace npu {

namespace {

constexpr std::size_t kTableSize = 256;

// Calls f(q, index) for every code q of C in increasing order, index being
// the table position of q's bit pattern.
template <TableCode C, typename F>
void for_each_code(F&& f) {
  for (int q = std::numeric_limits<C>::min(); q <= std::numeric_limits<C>::max(); ++q) {
    f(static_cast<C>(q), static_cast<std::size_t>(static_cast<std::uint8_t>(q)));
  }
}

// A new table of 256 zero entries filled by entry(q) for every code q.
template <TableCode C, typename O, typename F>
NdArray<O> make_table(F&& entry) {
  NdArray<O> table = NdArray<O>::zeros({kTableSize});
  std::span<O> slots = table.as_slice();
  for_each_code<C>([&](C q, std::size_t index) { slots[index] = entry(q); });
  return table;
}

template <TableCode C, typename Op>
NdArray<C> constant_table(C constant, CodeOperand code, Op&& op) {
  return make_table<C, C>(
      [&](C q) { return code == CodeOperand::First ? op(q, constant) : op(constant, q); });
}

template <TableCode C, typename Op>
NdArray<C> two_tables(NdView<C> a, NdView<C> b, Op&& op) {
  return make_table<C, C>([&](C q) {
    std::uint64_t k = static_cast<std::uint8_t>(q);
    return op(a.at({k}), b.at({k}));
  });
}

}  // namespace

double evaluate(const TableFunction& f, double x) {
  using namespace table_fn;
  return std::visit(
      [x](const auto& fn) -> double {
        using F = std::decay_t<decltype(fn)>;
        if constexpr (std::is_same_v<F, Dequantize>) {
          return x;
        } else if constexpr (std::is_same_v<F, Abs>) {
          return std::fabs(x);
        } else if constexpr (std::is_same_v<F, Sqrt>) {
          return std::sqrt(x);
        } else if constexpr (std::is_same_v<F, LeakyRelu>) {
          return x >= 0.0 ? x : x * fn.alpha;
        } else if constexpr (std::is_same_v<F, Exp>) {
          return std::exp(x);
        } else if constexpr (std::is_same_v<F, Log>) {
          return std::log(x);
        } else if constexpr (std::is_same_v<F, Sigmoid>) {
          return utils::sigmoid(x);
        } else if constexpr (std::is_same_v<F, Silu>) {
          return utils::silu(x);
        } else if constexpr (std::is_same_v<F, Softplus>) {
          return utils::softplus(x);
        } else if constexpr (std::is_same_v<F, Tanh>) {
          return utils::tanh(x);
        } else if constexpr (std::is_same_v<F, Erf>) {
          return utils::erf(x);
        } else if constexpr (std::is_same_v<F, Gelu>) {
          return utils::gelu(x);
        } else {
          static_assert(std::is_same_v<F, Elu>);
          return utils::elu(x, fn.alpha);
        }
      },
      f);
}

double evaluate(const PowFunction& f, double x) {
  if (const auto* p = std::get_if<table_fn::PowConstantPower>(&f)) return utils::power(x, p->power);
  return utils::power(std::get<table_fn::PowConstantBase>(f).base, x);
}

template <TableEntry O>
O to_table_entry(double y, std::int32_t zero_point, double scale) {
  if constexpr (std::is_same_v<O, float>) {
    return static_cast<float>(y);
  } else if constexpr (std::is_same_v<O, f16>) {
    return f16::from_f64(y);
  } else if constexpr (std::is_same_v<O, bf16>) {
    return bf16_from_f64_saturating(y);
  } else {
    return quantize<O>(y, zero_point, scale);
  }
}

template <TableCode C, TableEntry O>
NdArray<O> function_table(const TableFunction& f, const TableQuantization& q) {
  return make_table<C, O>([&](C code) {
    double x = dequantize<C>(code, q.input_zero_point, q.input_scale);
    return to_table_entry<O>(evaluate(f, x), q.output_zero_point, q.output_scale);
  });
}

template <TableCode C>
NdArray<C> pow_table(const PowFunction& f, const TableQuantization& q) {
  return make_table<C, C>([&](C code) {
    double x = dequantize<C>(code, q.input_zero_point, q.input_scale);
    return to_table_entry<C>(evaluate(f, x), q.output_zero_point, q.output_scale);
  });
}

template <TableCode C>
NdArray<C> add_constant_table(const alu::AddRequantizer& r, C constant, CodeOperand code) {
  return constant_table<C>(constant, code, [&](C a, C b) { return r.add<C>(a, b); });
}
template <TableCode C>
NdArray<C> mul_constant_table(const alu::MulRequantizer& r, C constant, CodeOperand code) {
  return constant_table<C>(constant, code, [&](C a, C b) { return r.multiply<C>(a, b); });
}
template <TableCode C>
NdArray<C> div_constant_table(const alu::DivRequantizer& r, C constant, CodeOperand code) {
  return constant_table<C>(constant, code, [&](C a, C b) { return r.divide<C>(a, b); });
}

template <TableCode C>
NdArray<C> add_tables(const alu::AddRequantizer& r, NdView<C> a, NdView<C> b) {
  return two_tables<C>(a, b, [&](C x, C y) { return r.add<C>(x, y); });
}
template <TableCode C>
NdArray<C> mul_tables(const alu::MulRequantizer& r, NdView<C> a, NdView<C> b) {
  return two_tables<C>(a, b, [&](C x, C y) { return r.multiply<C>(x, y); });
}
template <TableCode C>
NdArray<C> div_tables(const alu::DivRequantizer& r, NdView<C> a, NdView<C> b) {
  return two_tables<C>(a, b, [&](C x, C y) { return r.divide<C>(x, y); });
}

#define NPU_TABLE_ENTRY(O) template O to_table_entry<O>(double, std::int32_t, double);
#define NPU_FUNCTION_TABLE(C, O) \
  template NdArray<O> function_table<C, O>(const TableFunction&, const TableQuantization&);
#define NPU_FUNCTION_TABLES(O)       \
  NPU_TABLE_ENTRY(O)                 \
  NPU_FUNCTION_TABLE(std::int8_t, O) \
  NPU_FUNCTION_TABLE(std::uint8_t, O)
NPU_FUNCTION_TABLES(std::int8_t)
NPU_FUNCTION_TABLES(std::uint8_t)
NPU_FUNCTION_TABLES(i4)
NPU_FUNCTION_TABLES(std::int16_t)
NPU_FUNCTION_TABLES(std::int32_t)
NPU_FUNCTION_TABLES(float)
NPU_FUNCTION_TABLES(f16)
NPU_FUNCTION_TABLES(bf16)
#undef NPU_FUNCTION_TABLES
#undef NPU_FUNCTION_TABLE
#undef NPU_TABLE_ENTRY

#define NPU_CODE_TABLES(C)                                                               \
  template NdArray<C> pow_table<C>(const PowFunction&, const TableQuantization&);        \
  template NdArray<C> add_constant_table<C>(const alu::AddRequantizer&, C, CodeOperand); \
  template NdArray<C> mul_constant_table<C>(const alu::MulRequantizer&, C, CodeOperand); \
  template NdArray<C> div_constant_table<C>(const alu::DivRequantizer&, C, CodeOperand); \
  template NdArray<C> add_tables<C>(const alu::AddRequantizer&, NdView<C>, NdView<C>);   \
  template NdArray<C> mul_tables<C>(const alu::MulRequantizer&, NdView<C>, NdView<C>);   \
  template NdArray<C> div_tables<C>(const alu::DivRequantizer&, NdView<C>, NdView<C>);
NPU_CODE_TABLES(std::int8_t)
NPU_CODE_TABLES(std::uint8_t)
#undef NPU_CODE_TABLES

}  // namespace npu
