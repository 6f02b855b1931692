#include "ir_common/element_type.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <variant>

#include "utils/core/checked.h"
#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"
#include "utils/core/traits.h"

namespace npu {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t kI32Min = std::numeric_limits<std::int32_t>::min();

// How the quantization queries treat a kind.
enum class Group { Float, Bool, Float64, Float8, Quantized, Raw };

constexpr Group group_of(ElementKind kind) {
  switch (kind) {
    case ElementKind::Float32:
    case ElementKind::Bfloat16:
    case ElementKind::Float16:
      return Group::Float;
    case ElementKind::Bool:
      return Group::Bool;
    case ElementKind::Float64:
      return Group::Float64;
    case ElementKind::Float8e4m3:
    case ElementKind::Float8e5m2:
      return Group::Float8;
    case ElementKind::Uint8:
    case ElementKind::Int8:
    case ElementKind::Int32:
    case ElementKind::Int4:
    case ElementKind::Int4Decoded:
    case ElementKind::DoubleInt4:
    case ElementKind::Int16:
      return Group::Quantized;
    case ElementKind::RawInt4:
    case ElementKind::RawInt8:
    case ElementKind::RawUint8:
    case ElementKind::RawInt16:
    case ElementKind::RawInt32:
    case ElementKind::RawInt64:
      return Group::Raw;
  }
  panic_missing();
}

#define NPU_ELEMENT_TYPE(V, pred, name, q, ...)                             \
  static_assert((group_of(ElementKind::V) == Group::Quantized) == (q != 0), \
                #V ": quantized in the table and in its group");
#include "ir_common/element_types.def"
#undef NPU_ELEMENT_TYPE

// The quantized kinds other than the 32-bit accumulator type Int32: the ones
// whose zero point may be set and that a softmax takes as input.
bool narrow_quantized(ElementKind kind) {
  return group_of(kind) == Group::Quantized && kind != ElementKind::Int32;
}

// Calls f(std::type_identity<code type>{}) for the code type of a quantized
// kind; stops on the kinds that have none.
template <typename F>
decltype(auto) with_code_type(ElementKind kind, F&& f) {
  switch (kind) {
#define NPU_ELEMENT_TYPE(V, pred, name, q, bytes, bits, code, ...)             \
  case ElementKind::V:                                                         \
    if constexpr (!std::is_void_v<code>) return f(std::type_identity<code>{}); \
    break;
#include "ir_common/element_types.def"
#undef NPU_ELEMENT_TYPE
  }
  panic_missing();
}

double scale_of(ElementKind kind, const QuantizationParameter& p) {
  return with_code_type(kind, [&](auto code) { return p.scale<typename decltype(code)::type>(); });
}

std::int32_t zero_point_of(ElementKind kind, const QuantizationParameter& p) {
  return with_code_type(kind,
                        [&](auto code) { return p.zero_point<typename decltype(code)::type>(); });
}

// `of` applied to every quantization parameter of a quantized type.
template <typename T>
std::vector<T> per_parameter(const ElementType& t,
                             T (*of)(ElementKind, const QuantizationParameter&)) {
  const auto& params = t.quantization_info()->quantization_parameters;
  std::vector<T> out;
  out.reserve(params.size());
  for (const auto& p : params) out.push_back(of(t.kind(), p));
  return out;
}

const QuantizationParameter& single_parameter(const QuantizationInfo& info) {
  if (info.quantization_parameters.size() != 1) {
    panic_not_equal(info.quantization_parameters.size(), 1);
  }
  return info.quantization_parameters.front();
}

Result<ElementType> per_tensor(ElementKind kind, std::int32_t zero_point, double scale) {
  if (scale == 0) return fail("scale({}) should not be zero", disp(scale));
  QuantizationParameter parameter =
      NPU_TRY(parameter_from_scale_zero_point(kind, scale, zero_point));
  return ElementType::of(kind, QuantizationInfo{{parameter}, {}});
}

Result<ElementType> per_axis(ElementKind kind, std::vector<double> scales, AxisIndex axis) {
  if (std::any_of(scales.begin(), scales.end(), [](double s) { return s == 0; })) {
    return fail("scales({}) should not be zero", dbg(scales));
  }
  QuantizationInfo info{{}, {axis}};
  info.quantization_parameters.reserve(scales.size());
  for (double s : scales) {
    QuantizationParameter parameter = NPU_TRY(parameter_from_scale_zero_point(kind, s, 0));
    info.quantization_parameters.push_back(parameter);
  }
  return ElementType::of(kind, std::move(info));
}

Result<ElementType> from_min_max(ElementKind kind, double min, double max) {
  QuantizationParameter parameter = NPU_TRY(QuantizationParameter::from_range(min, max));
  ElementType t = ElementType::of(kind, QuantizationInfo{{parameter}, {}});
  std::vector<double> scales = t.scales();
  for (double s : scales) {
    if (!(std::fabs(s) < kInf) || s == 0) return fail("abnormal scales: {}", dbg(scales));
  }
  return t;
}

void assert_per_tensor(const ElementType& t) {
  if (!t.is_per_tensor_quantized()) panic("assertion failed: self.is_per_tensor_quantized()");
}

Result<void> check_scale(double scale) {
  if (!(std::fabs(scale) < kInf) || scale == 0) return fail("abnormal scale: {}", disp(scale));
  return {};
}

}  // namespace

Result<QuantizationParameter> parameter_from_scale_zero_point(ElementKind kind, double scale,
                                                              std::int32_t zero_point) {
  return with_code_type(kind, [&](auto code) {
    using T = typename decltype(code)::type;
    return QuantizationParameter::from_scale_zero_point<T>(scale, zero_point);
  });
}

void panic_not_quantized(const ElementType& t) {
  panic("internal error: entered unreachable code: {} is not quantized type", t.name());
}

void panic_not_equal(std::uint64_t left, std::uint64_t right) {
  panic("assertion `left == right` failed\n  left: {}\n right: {}", left, right);
}

ElementType ElementType::of(ElementKind kind, QuantizationInfo info) {
  switch (kind) {
#define NPU_ELEMENT_TYPE_OF_0(V) return ElementType(V{});
#define NPU_ELEMENT_TYPE_OF_1(V) return ElementType(V{std::move(info)});
#define NPU_ELEMENT_TYPE(V, pred, name, q, ...) \
  case ElementKind::V:                          \
    NPU_ELEMENT_TYPE_OF_##q(V)
#include "ir_common/element_types.def"
#undef NPU_ELEMENT_TYPE
#undef NPU_ELEMENT_TYPE_OF_0
#undef NPU_ELEMENT_TYPE_OF_1
  }
  panic_missing();
}

const QuantizationInfo* ElementType::quantization_info() const {
  return std::visit(
      [](const auto& v) -> const QuantizationInfo* {
        if constexpr (requires { v.quantization_info; }) {
          return &v.quantization_info;
        } else {
          return nullptr;
        }
      },
      value);
}

QuantizationInfo* ElementType::quantization_info() {
  return const_cast<QuantizationInfo*>(std::as_const(*this).quantization_info());
}

bool ElementType::is_per_tensor_quantized() const {
  const QuantizationInfo* info = quantization_info();
  return info != nullptr && info->axes.empty();
}

std::uint64_t ElementType::size_in_bytes() const {
  std::uint8_t bytes = info_of(kind()).bytes;
  if (bytes == 0) panic("size_in_bytes of i4 should not be used");
  return bytes;
}

std::uint64_t ElementType::bytes_for_elements(std::uint64_t count) const {
  std::uint8_t bytes = info_of(kind()).bytes;
  if (bytes == 0) return checked_add<std::uint64_t>(count, 1) / 2;
  return checked_mul<std::uint64_t>(count, bytes);
}

std::uint64_t ElementType::elements_in_bytes(std::uint64_t bytes) const {
  std::uint64_t bits = checked_mul<std::uint64_t>(bytes, 8);
  std::uint64_t width = bit_width();
  if (bits % width != 0) panic_missing();
  return bits / width;
}

double ElementType::scale() const {
  switch (group_of(kind())) {
    case Group::Float:
    case Group::Bool:
      return 1.0;
    case Group::Float64:
      return kNan;
    case Group::Float8:
      return kInf;
    case Group::Quantized:
      return scale_of(kind(), single_parameter(*quantization_info()));
    case Group::Raw:
      break;
  }
  panic_not_quantized(*this);
}

std::vector<double> ElementType::scales() const {
  switch (group_of(kind())) {
    case Group::Float8:
      panic("not yet implemented");
    case Group::Quantized:
      return per_parameter(*this, scale_of);
    case Group::Float:
    case Group::Bool:
    case Group::Float64:
    case Group::Raw:
      return {scale()};
  }
  panic_missing();
}

std::int32_t ElementType::zero_point() const {
  switch (group_of(kind())) {
    case Group::Float:
    case Group::Bool:
    case Group::Float8:
      return 0;
    case Group::Float64:
      return kI32Min;
    case Group::Quantized:
      return zero_point_of(kind(), single_parameter(*quantization_info()));
    case Group::Raw:
      break;
  }
  panic_not_quantized(*this);
}

std::vector<std::int32_t> ElementType::zero_points() const {
  if (group_of(kind()) == Group::Quantized) return per_parameter(*this, zero_point_of);
  return {zero_point()};
}

std::pair<std::int32_t, double> ElementType::zero_point_and_scale() const {
  double s = scale();
  return {zero_point(), s};
}

Result<std::pair<double, double>> ElementType::min_max() const {
  switch (group_of(kind())) {
    case Group::Float:
    case Group::Float64:
      return std::pair{-kInf, kInf};
    case Group::Bool:
      return std::pair{0.0, 1.0};
    case Group::Float8:
      panic("not yet implemented");
    case Group::Quantized: {
      const auto& params = quantization_info()->quantization_parameters;
      if (params.size() != 1) {
        return fail("length of quantization parameter ({}) should match 1", params.size());
      }
      return params.front().range();
    }
    case Group::Raw:
      break;
  }
  panic_not_quantized(*this);
}

std::vector<QuantizationParameter> ElementType::quantization_parameters() const {
  switch (group_of(kind())) {
    case Group::Float:
    case Group::Float64:
    case Group::Float8:
      return {{-kInf, kInf}};
    case Group::Bool:
      return {{0.0, 1.0}};
    case Group::Quantized:
      return quantization_info()->quantization_parameters;
    case Group::Raw:
      break;
  }
  panic_not_quantized(*this);
}

QuantizationParameter ElementType::quantization_parameter() const {
  auto params = quantization_parameters();
  if (params.size() != 1) panic_not_equal(params.size(), 1);
  return params.front();
}

std::pair<double, double> ElementType::value_range() const {
  auto params = quantization_parameters();
  if (params.empty()) panic_missing();
  std::pair<double, double> range = params.front().range();
  for (const auto& p : params) {
    range.first = std::min(range.first, p.min);
    range.second = std::max(range.second, p.max);
  }
  return range;
}

std::uint64_t ElementType::exp_sum_shift_bits(std::uint64_t count) const {
  if (!narrow_quantized(kind())) panic("Invalid element type({})", name());
  auto [min, max] = unwrap(min_max());
  double others = static_cast<double>(checked_sub<std::uint64_t>(count, 1));
  double bits = std::floor(8.0 - std::log2(1.0 / (std::exp(min - max) * others + 1.0)));
  if (!(bits > 0)) return 0;
  if (bits >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(bits);
}

Result<QuantizationParameter> ElementType::quantization_parameter_at(
    std::span<const std::uint64_t> shape, std::span<const std::uint64_t> position) const {
  if (shape.size() != position.size()) return fail("the length of shape and pos should be equal.");
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (position[i] >= shape[i]) {
      return fail("invalid pos({}) in shape({})",
                  dbg(std::vector<std::uint64_t>(position.begin(), position.end())),
                  dbg(std::vector<std::uint64_t>(shape.begin(), shape.end())));
    }
  }
  switch (group_of(kind())) {
    case Group::Float:
    case Group::Float64:
      return QuantizationParameter{-kInf, kInf};
    case Group::Bool:
      return QuantizationParameter{0.0, 1.0};
    case Group::Float8:
      panic("not yet implemented");
    case Group::Quantized: {
      const QuantizationInfo& info = *quantization_info();
      NPU_TRY(info.check_axes(shape));
      std::uint64_t index = info.parameter_index(shape, position);
      if (index >= info.quantization_parameters.size()) {
        return fail("quantization parameter should exist.");
      }
      return info.quantization_parameters[index];
    }
    case Group::Raw:
      break;
  }
  panic_not_quantized(*this);
}

template <typename T>
T ElementType::zero_point_as() const {
  std::int32_t z = zero_points().front();
  if constexpr (std::is_same_v<T, i4>) {
    return i4(z);
  } else if constexpr (std::is_same_v<T, di4>) {
    return di4::splat(z);
  } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
    return z;
  } else {
    return narrow<T>(z);
  }
}

template <typename T>
T ElementType::zero_point_as(bool lowest) const {
  static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>);
  if (lowest) return std::numeric_limits<T>::min();
  return zero_point_as<T>();
}

#define NPU_SCALAR_TYPE(T, name)
#define NPU_INTEGER_SCALAR_TYPE(T, name) template T ElementType::zero_point_as<T>() const;
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE
template std::int32_t ElementType::zero_point_as<std::int32_t>(bool) const;
template std::int64_t ElementType::zero_point_as<std::int64_t>(bool) const;

Result<ElementType> ElementType::new_uint8(std::int32_t zero_point, double scale) {
  return per_tensor(ElementKind::Uint8, zero_point, scale);
}
Result<ElementType> ElementType::new_int8(std::int32_t zero_point, double scale) {
  return per_tensor(ElementKind::Int8, zero_point, scale);
}
Result<ElementType> ElementType::new_int4(std::int32_t zero_point, double scale) {
  return per_tensor(ElementKind::Int4, zero_point, scale);
}
Result<ElementType> ElementType::new_int4_decoded(std::int32_t zero_point, double scale) {
  return per_tensor(ElementKind::Int4Decoded, zero_point, scale);
}
Result<ElementType> ElementType::new_double_int4(std::int32_t zero_point, double scale) {
  return per_tensor(ElementKind::DoubleInt4, zero_point, scale);
}
Result<ElementType> ElementType::new_int32(double scale) {
  return per_tensor(ElementKind::Int32, 0, scale);
}

Result<ElementType> ElementType::new_int8_per_axis(std::vector<double> scales, AxisIndex axis) {
  return per_axis(ElementKind::Int8, std::move(scales), axis);
}
Result<ElementType> ElementType::new_int32_per_axis(std::vector<double> scales, AxisIndex axis) {
  return per_axis(ElementKind::Int32, std::move(scales), axis);
}

Result<ElementType> ElementType::new_uint8_from_min_max(double min, double max) {
  if (!(min < max)) {
    return fail("min_value({}) should be less than max_value({})", disp(min), disp(max));
  }
  return from_min_max(ElementKind::Uint8, min, max);
}
Result<ElementType> ElementType::new_int8_from_min_max(double min, double max) {
  return from_min_max(ElementKind::Int8, min, max);
}
Result<ElementType> ElementType::new_int4_from_min_max(double min, double max) {
  return from_min_max(ElementKind::Int4, min, max);
}

ElementType ElementType::unit_range_int8() {
  return unwrap(new_int8_from_min_max(-1, 1));
}
ElementType ElementType::unit_range_int4() {
  return unwrap(new_int4_from_min_max(-1, 1));
}
ElementType ElementType::unit_scale_uint8() {
  return unwrap(new_uint8(0, 1.0));
}
ElementType ElementType::unit_scale_int32() {
  return unwrap(new_int32(1.0));
}

void ElementType::set_min_max(double min, double max) {
  assert_per_tensor(*this);
  QuantizationParameter parameter = unwrap(QuantizationParameter::from_range(min, max));
  quantization_info()->quantization_parameters.front() = parameter;
}

Result<void> ElementType::set_zero_point(std::int32_t zero_point) {
  assert_per_tensor(*this);
  if (!narrow_quantized(kind())) panic_with(to_debug(*this));
  QuantizationParameter& first = quantization_info()->quantization_parameters.front();
  double s = scale_of(kind(), first);
  NPU_TRY(check_scale(s));
  first = unwrap(parameter_from_scale_zero_point(kind(), s, zero_point));
  return {};
}

Result<void> ElementType::set_zero_point_and_scale(std::int32_t zero_point, double scale) {
  if (narrow_quantized(kind())) {
    assert_per_tensor(*this);
    NPU_TRY(check_scale(scale));
    quantization_info()->quantization_parameters.front() =
        unwrap(parameter_from_scale_zero_point(kind(), scale, zero_point));
    return {};
  }
  if (is_float32() || is_bfloat16()) {
    // A float type has no zero point or scale to set: the scale is checked,
    // then the call stops like every other type without quantization.
    NPU_TRY(check_scale(scale));
  }
  panic_not_quantized(*this);
}

Result<ElementType> ElementType::to_int32_type() const {
  switch (kind()) {
    case ElementKind::Float32:
    case ElementKind::Bfloat16:
    case ElementKind::Float8e4m3:
    case ElementKind::Float8e5m2:
      return ElementType(Float32{});
    case ElementKind::Bool:
      return unit_scale_int32();
    case ElementKind::Float16:
    case ElementKind::Float64:
    case ElementKind::RawInt4:
    case ElementKind::RawInt8:
    case ElementKind::RawUint8:
    case ElementKind::RawInt16:
    case ElementKind::RawInt32:
    case ElementKind::RawInt64:
      panic("not yet implemented");
    case ElementKind::Uint8:
    case ElementKind::Int8:
    case ElementKind::Int32:
    case ElementKind::Int4:
    case ElementKind::Int4Decoded:
    case ElementKind::DoubleInt4:
    case ElementKind::Int16:
      break;
  }
  QuantizationInfo info{{}, quantization_info()->axes};
  for (double s : scales()) {
    QuantizationParameter parameter =
        NPU_TRY(parameter_from_scale_zero_point(ElementKind::Int32, s, 0));
    info.quantization_parameters.push_back(parameter);
  }
  return of(ElementKind::Int32, std::move(info));
}

void ElementType::replace_keeping_quantization(ElementType new_type) {
  QuantizationInfo kept;
  if (const QuantizationInfo* info = quantization_info()) {
    kept = *info;
  } else {
    auto [min, max] = unwrap(min_max());
    kept = QuantizationInfo{{{min, max}}, {}};
  }
  if (QuantizationInfo* target = new_type.quantization_info()) *target = std::move(kept);
  *this = std::move(new_type);
}

Result<ElementType> ElementType::bias_type(const ElementType& input, const ElementType& filter) {
  auto per_axis_scales = [&] {
    std::vector<double> scales = filter.scales();
    double input_scale = input.scale();
    for (double& s : scales) s *= input_scale;
    return scales;
  };
  if (input.is_float32() && filter.is_float32()) return ElementType(Float32{});
  if (input.is_bfloat16() && filter.is_bfloat16()) return ElementType(Bfloat16{});
  if (input.is_uint8() && filter.is_uint8()) return new_int32(input.scale() * filter.scale());
  bool filter_per_axis = filter.is_int8() && !filter.is_per_tensor_quantized();
  if ((input.is_uint8() || input.is_int8()) && input.is_per_tensor_quantized() && filter_per_axis) {
    return new_int32_per_axis(per_axis_scales(), AxisIndex(0));
  }
  if (input.is_int8() && input.is_per_tensor_quantized() && filter.is_int8() &&
      filter.is_per_tensor_quantized()) {
    return new_int32(input.scale() * filter.scale());
  }
  return fail("Error: cannot create bias type from {} & {}", disp(input), disp(filter));
}

namespace {

// Whether T is one of the host scalar types of scalar_types.def, and one of
// its code types.
template <typename T>
constexpr bool is_scalar_type() {
  return false
#define NPU_SCALAR_TYPE(S, name) || std::is_same_v<T, S>
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE
      ;
}
template <typename T>
constexpr bool is_code_type() {
  return false
#define NPU_SCALAR_TYPE(S, name)
#define NPU_CODE_SCALAR_TYPE(S, name) || std::is_same_v<T, S>
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE
      ;
}

// The columns of each kind agree with each other and with scalar_types.def,
// and the variant's alternatives follow the kinds in order (which `kind()`
// relies on).
#define NPU_ELEMENT_TYPE(V, pred, name, q, bytes, bits, code, host, viewed, also)                \
  static_assert((q != 0) == !std::is_void_v<code>, #V ": quantized exactly when it has a code"); \
  static_assert(std::is_void_v<code> || is_code_type<code>(), #V ": the code type is no code");  \
  static_assert(is_scalar_type<host>(), #V ": the host type is no scalar type");                 \
  static_assert(std::is_void_v<also> || is_scalar_type<also>(),                                  \
                #V ": the second viewed type is no scalar type");                                \
  static_assert(traits::variant_index<ElementType::Variant, ElementType::V> ==                   \
                    static_cast<std::size_t>(ElementKind::V),                                    \
                #V ": the variant index is not the kind");
#include "ir_common/element_types.def"
#undef NPU_ELEMENT_TYPE
static_assert(std::variant_size_v<ElementType::Variant> == kElementKindCount);

static_assert(kElementKindCount <= 32, "the kinds are bits of a 32-bit mask");
constexpr std::uint32_t bit(ElementKind kind) {
  return std::uint32_t{1} << static_cast<unsigned>(kind);
}

// The kinds whose data the typed views show as T, one bit each: the viewed
// kinds whose host type is T and the kinds also viewed as T.
template <typename T>
constexpr std::uint32_t representable_kinds() {
  std::uint32_t kinds = 0;
#define NPU_ELEMENT_TYPE(V, pred, name, q, bytes, bits, code, host, viewed, also) \
  if ((viewed != 0 && std::is_same_v<T, host>) || std::is_same_v<T, also>) {      \
    kinds |= bit(ElementKind::V);                                                 \
  }
#include "ir_common/element_types.def"
#undef NPU_ELEMENT_TYPE
  return kinds;
}

}  // namespace

template <typename T>
bool ElementType::is_representable() const {
  constexpr std::uint32_t kinds = representable_kinds<T>();
  return (kinds & bit(kind())) != 0;
}

#define NPU_SCALAR_TYPE(T, name)                          \
  template bool ElementType::is_representable<T>() const; \
  template <>                                             \
  std::string_view scalar_type_name<T>() {                \
    return name;                                          \
  }
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE

void npu_display(std::string& out, const ElementType& t) {
  out += t.name();
  const QuantizationInfo* info = t.quantization_info();
  if (info == nullptr) return;
  out += '\n';
  npu_display(out, *info);
  out += '\n';
  const QuantizationParameter& first = info->quantization_parameters.front();
  out += "(s: ";
  append_real_display(out, scale_of(t.kind(), first));
  fmt::format_to(std::back_inserter(out), ", o: {}) x {}", zero_point_of(t.kind(), first),
                 info->quantization_parameters.size());
}

std::uint64_t ElementType::hash(const ElementType& t) {
  return hash_wrapper(t.value);
}
void ElementType::debug(std::string& out, const ElementType& t) {
  write_debug(out, t.value);
}
std::uint64_t ElementType::stored_size(const ElementType& t) {
  return stored::stored_size(t.value);
}
void ElementType::write(stored::Writer& w, const ElementType& t) {
  stored::write(w, t.value);
}
void ElementType::read(stored::Reader& r, ElementType& t) {
  stored::read(r, t.value);
}

}  // namespace npu
