#include "ir_common/tensor/lookup_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "ir_common/tensor/table_functions.h"
#include "ir_common/testing.h"
#include "utils/algo/scalar.h"
#include "utils/core/text.h"

namespace npu {
namespace {

namespace fn = table_fn;

// ---- a direct evaluation of one entry, written apart from the producers ----

double reference_function(const TableFunction& f, double x) {
  switch (f.index()) {
    case 0:
      return x;
    case 1:
      return std::fabs(x);
    case 2:
      return std::sqrt(x);
    case 3:
      return x >= 0 ? x : x * std::get<fn::LeakyRelu>(f).alpha;
    case 4:
      return std::exp(x);
    case 5:
      return std::log(x);
    case 6:
      return utils::sigmoid(x);
    case 7:
      return x * utils::sigmoid(x);
    case 8:
      return std::log(std::exp(x) + 1);
    case 9:
      return utils::tanh(x);
    case 10:
      return std::erf(x);
    case 11:
      return (std::erf(x * 0.7071067811865476) + 1) * (0.5 * x);
    default: {
      double alpha = std::get<fn::Elu>(f).alpha;
      return x >= 0 || std::isnan(x) ? x : (std::exp(x) - 1) * alpha;
    }
  }
}

// The entry bits of a result, by entry type.
std::uint64_t reference_integer(double y, std::int32_t zero_point, double scale, std::int64_t lo,
                                std::int64_t hi) {
  std::int64_t v;
  if (std::isnan(y)) {
    v = zero_point;
  } else if (std::isinf(y)) {
    v = y > 0 ? hi : lo;
  } else {
    double r = std::round(y / scale);
    r = std::clamp(r, -2147483648.0, 2147483647.0);
    v = std::clamp<std::int64_t>(static_cast<std::int64_t>(r) + zero_point, -2147483648LL,
                                 2147483647LL);
  }
  return static_cast<std::uint64_t>(std::clamp(v, lo, hi));
}

std::uint16_t reference_bf16(double y) {
  float b = static_cast<float>(y);
  std::uint32_t bits = std::bit_cast<std::uint32_t>(b);
  if (std::isnan(b)) return 0x7FC0;
  if (std::fpclassify(b) == FP_SUBNORMAL) return (bits >> 16) & 0x8000;
  std::uint32_t r = bits >> 16;
  if ((bits & 0x8000) != 0 && (bits & 0x17FFF) != 0) ++r;
  if ((r & 0x7FFF) == 0x7F80 && std::isfinite(b)) return static_cast<std::uint16_t>(r - 1);
  return static_cast<std::uint16_t>(r);
}

template <typename O>
std::uint64_t reference_entry(double y, std::int32_t zero_point, double scale) {
  if constexpr (std::is_same_v<O, float>) {
    return std::bit_cast<std::uint32_t>(static_cast<float>(y));
  } else if constexpr (std::is_same_v<O, f16>) {
    return std::bit_cast<std::uint16_t>(static_cast<_Float16>(y));
  } else if constexpr (std::is_same_v<O, bf16>) {
    return reference_bf16(y);
  } else if constexpr (std::is_same_v<O, i4>) {
    return static_cast<std::uint8_t>(reference_integer(y, zero_point, scale, -8, 7));
  } else {
    auto v = reference_integer(y, zero_point, scale, std::numeric_limits<O>::min(),
                               std::numeric_limits<O>::max());
    return static_cast<std::make_unsigned_t<O>>(v);
  }
}

template <typename O>
bool is_nan_entry(std::uint64_t bits) {
  if constexpr (std::is_same_v<O, float>) {
    return std::isnan(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
  } else if constexpr (std::is_same_v<O, f16>) {
    return (bits & 0x7C00) == 0x7C00 && (bits & 0x3FF) != 0;
  } else {
    return false;
  }
}

// Entry k of a table tensor as unsigned bits.
template <typename O>
std::uint64_t entry_bits(const Tensor& t, std::size_t k) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, t.buffer.as_slice().data() + k * sizeof(O), sizeof(O));
  return bits;
}

// An element type that holds O, with the output quantization.
template <typename O>
ElementType entry_type(std::int32_t zero_point, double scale) {
  if constexpr (std::is_same_v<O, std::int8_t>)
    return ElementType::new_int8(zero_point, scale).value();
  if constexpr (std::is_same_v<O, std::uint8_t>)
    return ElementType::new_uint8(zero_point, scale).value();
  if constexpr (std::is_same_v<O, i4>)
    return ElementType::new_int4_decoded(zero_point, scale).value();
  if constexpr (std::is_same_v<O, std::int16_t>) {
    auto p = QuantizationParameter::from_scale_zero_point<std::int16_t>(scale, zero_point);
    return ElementType::Int16{QuantizationInfo{{p.value()}, {}}};
  }
  if constexpr (std::is_same_v<O, std::int32_t>) return ElementType::new_int32(scale).value();
  if constexpr (std::is_same_v<O, float>) return ElementType::Float32{};
  if constexpr (std::is_same_v<O, f16>) return ElementType::Float16{};
  if constexpr (std::is_same_v<O, bf16>) return ElementType::Bfloat16{};
}

// The output quantization used for each entry type.
template <typename O>
std::pair<std::int32_t, double> output_quantization() {
  if constexpr (std::is_same_v<O, std::int8_t>) return {-5, 0.02};
  if constexpr (std::is_same_v<O, std::uint8_t>) return {100, 0.02};
  if constexpr (std::is_same_v<O, i4>) return {1, 0.5};
  if constexpr (std::is_same_v<O, std::int16_t>) return {7, 0.001};
  return {0, 1e-4};  // i32, and ignored by the float types
}

const TableFunction kFunctions[] = {
    fn::Dequantize{}, fn::Abs{},     fn::Sqrt{},    fn::LeakyRelu{0.1}, fn::Exp{},
    fn::Log{},        fn::Sigmoid{}, fn::Silu{},    fn::Softplus{},     fn::Tanh{},
    fn::Erf{},        fn::Gelu{},    fn::Elu{0.1f},
};

template <TableCode C, TableEntry O>
void check_function_tables() {
  // Input codes reach negative values, zero and values large enough for exp
  // to overflow the narrow types.
  TableQuantization q;
  q.input_zero_point = std::is_same_v<C, std::int8_t> ? 3 : 120;
  q.input_scale = std::is_same_v<C, std::int8_t> ? 0.09 : 0.08;
  std::tie(q.output_zero_point, q.output_scale) = output_quantization<O>();
  ElementType type = entry_type<O>(q.output_zero_point, q.output_scale);
  for (const TableFunction& f : kFunctions) {
    Tensor table = lookup_table<O>([&] { return function_table<C, O>(f, q); }, type);
    ASSERT_EQ(table.buffer.size(), 256 * sizeof(O));
    for (int code = std::numeric_limits<C>::min(); code <= std::numeric_limits<C>::max(); ++code) {
      std::size_t k = static_cast<std::uint8_t>(code);
      double x = static_cast<double>(code - q.input_zero_point) * q.input_scale;
      std::uint64_t want =
          reference_entry<O>(reference_function(f, x), q.output_zero_point, q.output_scale);
      std::uint64_t got = entry_bits<O>(table, k);
      if (is_nan_entry<O>(want)) {
        EXPECT_TRUE(is_nan_entry<O>(got)) << to_debug(f) << " code " << code;
      } else {
        ASSERT_EQ(got, want) << to_debug(f) << " " << scalar_type_name<O>() << " code " << code;
      }
    }
  }
}

template <TableCode C>
void check_code_type() {
  check_function_tables<C, std::int8_t>();
  check_function_tables<C, std::uint8_t>();
  check_function_tables<C, i4>();
  check_function_tables<C, std::int16_t>();
  check_function_tables<C, std::int32_t>();
  check_function_tables<C, float>();
  check_function_tables<C, f16>();
  check_function_tables<C, bf16>();
}

TEST(LookupTable, FunctionTablesMatchDirectEvaluation) {
  check_code_type<std::int8_t>();
  check_code_type<std::uint8_t>();
}

TEST(LookupTable, CodeTypeTablesMatchDirectEvaluation) {
  // Pow with a constant power or base; the constant-operand and two-table
  // forms, entry k for the code with bit pattern k.
  TableQuantization q{0.05, -10, 0.03, 4};
  for (const PowFunction& f :
       {PowFunction{fn::PowConstantPower{1.5}}, PowFunction{fn::PowConstantBase{2.0}}}) {
    NdArray<std::int8_t> t = pow_table<std::int8_t>(f, q);
    for (int code = -128; code < 128; ++code) {
      double x = (code + 10) * 0.05;
      double y =
          std::holds_alternative<fn::PowConstantPower>(f) ? std::pow(x, 1.5) : std::pow(2.0, x);
      EXPECT_EQ(static_cast<std::uint8_t>(t.as_slice()[static_cast<std::uint8_t>(code)]),
                reference_entry<std::int8_t>(y, 4, 0.03))
          << code;
    }
  }

  auto add = alu::AddRequantizer::create(128, 120, 130, 0.1, 0.05, 0.2);
  auto mul = alu::MulRequantizer::create(128, 120, 130, 0.1, 0.05, 0.02);
  auto div = alu::DivRequantizer::create(128, 120, 130, 0.1, 0.05, 0.2);
  const std::uint8_t c = 140;
  for (CodeOperand side : {CodeOperand::First, CodeOperand::Second}) {
    auto at = add_constant_table<std::uint8_t>(add, c, side);
    auto mt = mul_constant_table<std::uint8_t>(mul, c, side);
    auto dt = div_constant_table<std::uint8_t>(div, c, side);
    for (int k = 0; k < 256; ++k) {
      auto code = static_cast<std::uint8_t>(k);
      bool first = side == CodeOperand::First;
      EXPECT_EQ(at.as_slice()[k], first ? add.add(code, c) : add.add(c, code));
      EXPECT_EQ(mt.as_slice()[k], first ? mul.multiply(code, c) : mul.multiply(c, code));
      EXPECT_EQ(dt.as_slice()[k], first ? div.divide(code, c) : div.divide(c, code));
    }
  }
  // The operand order matters when the scales differ.
  EXPECT_NE(add_constant_table<std::uint8_t>(add, c, CodeOperand::First),
            add_constant_table<std::uint8_t>(add, c, CodeOperand::Second));

  // Two tables read through strided views.
  NdArray<std::int8_t> wide = NdArray<std::int8_t>::from_fn(
      {512}, [](auto i) { return static_cast<std::int8_t>(i[0] * 7); });
  NdView<std::int8_t> a = wide.slice({{0, std::nullopt, 2}});
  NdView<std::int8_t> b = wide.slice({{1, std::nullopt, 2}});
  auto add8 = alu::AddRequantizer::create(0, 1, -2, 0.1, 0.05, 0.2);
  auto mul8 = alu::MulRequantizer::create(0, 1, -2, 0.1, 0.05, 0.02);
  auto div8 = alu::DivRequantizer::create(0, 1, -2, 0.1, 0.05, 0.2);
  auto at = add_tables<std::int8_t>(add8, a, b);
  auto mt = mul_tables<std::int8_t>(mul8, a, b);
  auto dt = div_tables<std::int8_t>(div8, a, b);
  for (std::uint64_t k = 0; k < 256; ++k) {
    EXPECT_EQ(at(k), add8.add(a(k), b(k)));
    EXPECT_EQ(mt(k), mul8.multiply(a(k), b(k)));
    EXPECT_EQ(dt(k), div8.divide(a(k), b(k)));
  }
}

template <typename O>
O entry(const Tensor& t, std::size_t k) {
  O v;
  std::memcpy(&v, t.buffer.as_slice().data() + k * sizeof(O), sizeof(O));
  return v;
}

TEST(LookupTable, TableTensor) {
  TableQuantization q{1.0 / 16, 0, 1.0 / 256, -128};
  ElementType out = ElementType::new_int8(-128, 1.0 / 256).value();
  Tensor t = lookup_table<std::int8_t>(
      [&] { return function_table<std::int8_t, std::int8_t>(fn::Sigmoid{}, q); }, out);
  EXPECT_EQ(t.shape, TensorShape(LabeledShape(AxisSizeMap{{Axis::Width, 256}})));
  EXPECT_EQ(t.element_type, out);
  EXPECT_EQ(t.name, "");
  EXPECT_TRUE(t.source.is_unknown());
  EXPECT_FALSE(t.buffer_type.has_value());
  EXPECT_EQ(t.buffer.size(), 256u);
  EXPECT_EQ(entry<std::int8_t>(t, 0), 0);  // sigmoid(0) = 0.5: 0.5 x 256 - 128
  EXPECT_EQ(entry<std::int8_t>(t, 255),
            quantize<std::int8_t>(utils::sigmoid(-1.0 / 16), -128, 1.0 / 256));  // code -1
  EXPECT_EQ(entry<std::int8_t>(t, 128),
            quantize<std::int8_t>(utils::sigmoid(-8.0), -128, 1.0 / 256));  // code -128

  // Float entries, least significant byte first.
  Tensor f = lookup_table<float>(
      [&] { return function_table<std::int8_t, float>(fn::Sigmoid{}, q); }, ElementType::Float32{});
  EXPECT_EQ(f.buffer.size(), 1024u);
  EXPECT_EQ(f.buffer.as_slice()[3], 0x3F);  // 0.5 = 0x3F000000
  EXPECT_EQ(entry<float>(f, 0), 0.5f);

  // Accepted and refused element types.
  auto i8_table = [&] { return function_table<std::int8_t, std::int8_t>(fn::Abs{}, q); };
  EXPECT_TRUE(lookup_table<std::int8_t>(i8_table, ElementType::new_int4_decoded(0, 1).value())
                  .element_type.is_int4_decoded());
  EXPECT_TRUE(
      lookup_table<std::int8_t>(i8_table, ElementType::RawInt8{}).element_type.is_raw_int8());
  bool called = false;
  EXPECT_PANIC(lookup_table<std::int8_t>(
                   [&] {
                     called = true;
                     return i8_table();
                   },
                   ElementType::new_uint8(0, 1).value()),
               "assertion failed: element_type.is_representable::<O>()");
  EXPECT_FALSE(called);
  auto i4_table = [&] { return function_table<std::int8_t, i4>(fn::Abs{}, q); };
  EXPECT_PANIC(lookup_table<i4>(i4_table, ElementType::new_int4(0, 1).value()),
               "assertion failed: element_type.is_representable::<O>()");
  EXPECT_EQ(lookup_table<i4>(i4_table, ElementType::new_int4_decoded(0, 1).value()).buffer.size(),
            256u);
  EXPECT_PANIC(
      lookup_table<float>([] { return NdArray<float>::zeros({256}); }, ElementType::Float64{}),
      "assertion failed: element_type.is_representable::<O>()");
  Tensor raw = lookup_table<std::uint8_t>(
      [&] { return function_table<std::uint8_t, std::uint8_t>(fn::Abs{}, q); },
      ElementType::RawUint8{});
  EXPECT_TRUE(raw.element_type.is_raw_uint8());

  // A per-axis type is accepted and copied unchanged; later changes of the
  // caller's type do not reach the table.
  ElementType per_axis = ElementType::new_int8_per_axis({0.1, 0.2}, AxisIndex(0)).value();
  Tensor pa = lookup_table<std::int8_t>(i8_table, per_axis);
  EXPECT_EQ(pa.element_type, per_axis);
  ElementType single = out;
  Tensor copy = lookup_table<std::int8_t>(i8_table, single);
  single.set_min_max(-3, 3);
  EXPECT_EQ(copy.element_type, out);

  // Producers of another length fail the tensor's check.
  for (std::uint64_t n : {255u, 257u}) {
    try {
      lookup_table<std::int8_t>([n] { return NdArray<std::int8_t>::zeros({n}); }, out);
      ADD_FAILURE() << "no panic for " << n;
    } catch (const Panic& p) {
      EXPECT_TRUE(p.message().starts_with("called `Result::unwrap()` on an `Err` value: i8\n"))
          << p.message();
      EXPECT_NE(p.message().find(fmt::format("Invalid buffer length({} B) != (256 B)", n)),
                std::string::npos)
          << p.message();
    }
  }
}

TEST(LookupTable, EdgeCases) {
  // Dequantize u8 -> f32: exact, the output pair ignored even with scale 0.
  auto deq = function_table<std::uint8_t, float>(fn::Dequantize{}, {0.5, 128, 0.0, 7});
  for (int k = 0; k < 256; ++k) EXPECT_EQ(deq.as_slice()[k], (k - 128) * 0.5f);
  // Dequantize i8 -> u8 with output zero point 128: code q gives q + 128.
  auto shifted = function_table<std::int8_t, std::uint8_t>(fn::Dequantize{}, {1, 0, 1, 128});
  EXPECT_EQ(shifted.as_slice()[128], 0);
  EXPECT_EQ(shifted.as_slice()[5], 133);
  // Halves round away from zero: 2.5 and -2.5.
  auto halves = function_table<std::int8_t, std::int8_t>(fn::Dequantize{}, {0.5, 0, 1, 0});
  EXPECT_EQ(halves.as_slice()[5], 3);
  EXPECT_EQ(halves.as_slice()[256 - 5], -3);

  // Sqrt below 0; Log of 0.
  TableQuantization neg{1, 1, 1, 3};  // code 0 is -1, code 1 is 0
  EXPECT_EQ((function_table<std::int8_t, std::int8_t>(fn::Sqrt{}, neg).as_slice()[0]), 3);
  EXPECT_EQ((function_table<std::int8_t, i4>(fn::Sqrt{}, neg).as_slice()[0]), i4(3));
  EXPECT_TRUE((std::isnan(function_table<std::int8_t, float>(fn::Sqrt{}, neg).as_slice()[0])));
  EXPECT_TRUE(
      (std::isnan(function_table<std::int8_t, f16>(fn::Sqrt{}, neg).as_slice()[0].to_f32())));
  EXPECT_EQ((function_table<std::int8_t, bf16>(fn::Sqrt{}, neg).as_slice()[0].bits), 0x7FC0);
  EXPECT_EQ((function_table<std::int8_t, std::int8_t>(fn::Log{}, neg).as_slice()[1]), -128);
  EXPECT_EQ((function_table<std::int8_t, std::uint8_t>(fn::Log{}, neg).as_slice()[1]), 0);
  EXPECT_EQ((function_table<std::int8_t, i4>(fn::Log{}, neg).as_slice()[1]), i4(-8));
  EXPECT_EQ((function_table<std::int8_t, std::int16_t>(fn::Log{}, neg).as_slice()[1]), -32768);
  EXPECT_EQ((function_table<std::int8_t, std::int32_t>(fn::Log{}, neg).as_slice()[1]),
            std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ((function_table<std::int8_t, float>(fn::Log{}, neg).as_slice()[1]), -INFINITY);

  // f16 and bf16 limits.
  EXPECT_EQ(to_table_entry<f16>(65519, 0, 1).bits, 0x7BFF);
  EXPECT_EQ(to_table_entry<f16>(65520, 0, 1).bits, 0x7C00);
  EXPECT_EQ(to_table_entry<bf16>(3.4e38, 0, 1).bits, 0x7F7F);
  EXPECT_EQ(to_table_entry<bf16>(1e39, 0, 1).bits, 0x7F80);
  EXPECT_EQ(to_table_entry<bf16>(-1e-39, 0, 1).bits, 0x8000);
  EXPECT_EQ(to_table_entry<bf16>(1e-39, 0, 1).bits, 0x0000);
  // i4 clamps.
  EXPECT_EQ(to_table_entry<i4>(9, 0, 1), i4(7));
  EXPECT_EQ(to_table_entry<i4>(-20, 0, 1).bits(), 0xF8);

  // LeakyRelu keeps -0; Sigmoid and Tanh saturate where exp overflows.
  EXPECT_TRUE(std::signbit(evaluate(TableFunction{fn::LeakyRelu{0.1}}, -0.0)));
  EXPECT_EQ(evaluate(TableFunction{fn::Sigmoid{}}, 710.0), 1.0);
  EXPECT_EQ(evaluate(TableFunction{fn::Tanh{}}, 400.0), 1.0);
  // Elu multiplies by the binary32 alpha widened.
  EXPECT_EQ(evaluate(TableFunction{fn::Elu{0.1f}}, -1.0),
            (std::exp(-1.0) - 1.0) * static_cast<double>(0.1f));
  // Pow: a power of 0.5 on a negative value gives the zero point; base 2.
  EXPECT_EQ((pow_table<std::int8_t>(fn::PowConstantPower{0.5}, neg).as_slice()[0]), 3);
  EXPECT_EQ(evaluate(PowFunction{fn::PowConstantBase{2}}, 3.0), 8.0);

  // Div from u8 codes with the constant at the divisor's zero point.
  auto div = alu::DivRequantizer::create(128, 120, 130, 1, 1, 1);
  auto dt = div_constant_table<std::uint8_t>(div, 120, CodeOperand::First);
  for (int k = 0; k < 256; ++k) EXPECT_EQ(dt.as_slice()[k], k > 128 ? 255 : 0) << k;

  // Abnormal scales stop.
  EXPECT_PANIC((function_table<std::int8_t, std::int8_t>(fn::Abs{}, {0, 0, 1, 0})),
               "abnormal scale: 0");
  EXPECT_PANIC((function_table<std::int8_t, std::int8_t>(fn::Abs{}, {1, 0, NAN, 0})),
               "abnormal scale: NaN");
  EXPECT_NO_THROW((function_table<std::int8_t, float>(fn::Abs{}, {1, 0, NAN, 0})));
}

TEST(LookupTable, ShortSourceTableStops) {
  auto add = alu::AddRequantizer::create(0, 0, 0, 1, 1, 1);
  NdArray<std::uint8_t> full = NdArray<std::uint8_t>::zeros({256});
  NdArray<std::uint8_t> short_u8 = NdArray<std::uint8_t>::zeros({255});
  EXPECT_PANIC(add_tables<std::uint8_t>(add, full.view(), short_u8.view()),
               "index [255] is out of bounds for shape [255]");
  NdArray<std::int8_t> full8 = NdArray<std::int8_t>::zeros({256});
  NdArray<std::int8_t> short8 = NdArray<std::int8_t>::zeros({255});
  EXPECT_PANIC(add_tables<std::int8_t>(add, short8.view(), full8.view()),
               "index [255] is out of bounds for shape [255]");
  NdArray<std::int8_t> square = NdArray<std::int8_t>::zeros({16, 16});
  EXPECT_PANIC(add_tables<std::int8_t>(add, square.view(), full8.view()),
               "index [128] is out of bounds for shape [16, 16]");
}

}  // namespace
}  // namespace npu
