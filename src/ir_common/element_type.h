#pragma once
// Element types: how the values of a tensor are stored and what they mean.
//
// The 20 types are listed once, in element_types.def; the enum `ElementKind`,
// the variant alternatives of `ElementType`, the printed names, the stored
// index, the byte and bit widths, the per-kind predicates, the host scalar
// type of each kind (tensor/scalar_dispatch.h) and the typed-view rule
// (`is_representable`) all derive from that list. Seven types are quantized:
// their alternative holds the `QuantizationInfo` in the field
// `quantization_info`.
//
//   ElementType f = ElementType::Float32{};
//   ElementType q = ElementType::Uint8{QuantizationInfo{{{-1, 1}}, {}}};
//   q.is_uint8(), q.scale(), q.zero_point(), q.bytes_for_elements(n)
//
// Debug text: "Float32", or "Uint8 { quantization_info: QuantizationInfo {
// quantization_parameters: [..], axes: [] } }". Display text: the printed
// name ("f32"), followed for quantized types by the parameters and the first
// scale and zero point. Stored form: the variant index as u32, then, for the
// quantized types, the QuantizationInfo.

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ir_common/quantization.h"
#include "numeric/float8.h"
#include "numeric/half.h"
#include "numeric/int4.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu::stored {
class Writer;
class Reader;
}  // namespace npu::stored

namespace npu {

enum class ElementKind : std::uint8_t {
#define NPU_ELEMENT_TYPE(V, ...) V,
#include "ir_common/element_types.def"
#undef NPU_ELEMENT_TYPE
};

// The constants of one kind, from the table.
struct ElementKindInfo {
  std::string_view variant;  // "Float32"
  std::string_view name;     // printed name, "f32"
  bool quantized;
  std::uint8_t bytes;  // 0: packed two to a byte
  std::uint8_t bits;
};

inline constexpr std::array kElementKinds = {
#define NPU_ELEMENT_TYPE(V, pred, name, q, bytes, bits, ...) \
  ElementKindInfo{#V, name, q != 0, bytes, bits},
#include "ir_common/element_types.def"
#undef NPU_ELEMENT_TYPE
};
inline constexpr std::size_t kElementKindCount = kElementKinds.size();

constexpr const ElementKindInfo& info_of(ElementKind kind) {
  return kElementKinds[static_cast<std::size_t>(kind)];
}

constexpr record::EnumTable<ElementKind, kElementKindCount> npu_enum_table(const ElementKind*) {
  return {{
#define NPU_ELEMENT_TYPE(V, ...) #V,
#include "ir_common/element_types.def"
#undef NPU_ELEMENT_TYPE
          },
          {
#define NPU_ELEMENT_TYPE(V, ...) ElementKind::V,
#include "ir_common/element_types.def"
#undef NPU_ELEMENT_TYPE
          }};
}

// The quantization table of an imported TensorFlow Lite tensor.
struct TfliteQuantization {
  std::vector<float> scale;
  std::vector<std::int64_t> zero_point;
  std::int32_t quantized_dimension = 0;
};

namespace element_type_detail {
template <typename Skip, typename... T>
struct VariantOf {
  using type = std::variant<T...>;
};
}  // namespace element_type_detail

class ElementType {
 public:
  // One record per kind: `ElementType::Float32`, `ElementType::Uint8`, ...
#define NPU_ELEMENT_TYPE_RECORD_0(V) \
  struct V {                         \
    NPU_RECORD(V)                    \
  };
#define NPU_ELEMENT_TYPE_RECORD_1(V)    \
  struct V {                            \
    QuantizationInfo quantization_info; \
    NPU_RECORD(V, quantization_info)    \
  };
#define NPU_ELEMENT_TYPE(V, pred, name, q, ...) NPU_ELEMENT_TYPE_RECORD_##q(V)
#include "ir_common/element_types.def"
#undef NPU_ELEMENT_TYPE
#undef NPU_ELEMENT_TYPE_RECORD_0
#undef NPU_ELEMENT_TYPE_RECORD_1

  using Variant = typename element_type_detail::VariantOf<void
#define NPU_ELEMENT_TYPE(V, ...) , V
#include "ir_common/element_types.def"
#undef NPU_ELEMENT_TYPE
                                                          >::type;

  Variant value;
  NPU_TRANSPARENT(ElementType, value)

  ElementType() = default;
  template <typename V>
  requires(!std::is_same_v<std::remove_cvref_t<V>, ElementType> &&
           std::is_constructible_v<Variant, V&&> &&
           requires { std::remove_cvref_t<V>::npu_record_name; }) ElementType(V&& v)
      : value(std::forward<V>(v)) {}  // NOLINT: implicit on purpose

  // The type of a kind; `info` is used by the quantized kinds and dropped by
  // the others.
  static ElementType of(ElementKind kind, QuantizationInfo info = {});

  // The alternatives of `Variant` follow the kinds in order (element_type.cc
  // checks the index of every alternative), so the index is the kind.
  ElementKind kind() const {
    return static_cast<ElementKind>(value.index());
  }
  // The printed name ("f32", "u8", ...).
  std::string_view name() const {
    return info_of(kind()).name;
  }
  bool is_quantized() const {
    return info_of(kind()).quantized;
  }

  // One test per kind: is_float32, is_uint8, ..., is_raw_int64.
#define NPU_ELEMENT_TYPE(V, pred, ...) \
  bool pred() const {                  \
    return kind() == ElementKind::V;   \
  }
#include "ir_common/element_types.def"
#undef NPU_ELEMENT_TYPE

  // Whether the data of this type may be viewed as values of the host scalar
  // type T (one of scalar_types.def); it looks at the kind only. The columns
  // host type, viewed and also viewed as of element_types.def give the rule:
  // packed Int4 and RawInt4 data is no scalar type, Int4Decoded is i4 or
  // int8_t, every other type its host type.
  template <typename T>
  bool is_representable() const;

  // The quantization of a quantized type, nullptr for the others.
  const QuantizationInfo* quantization_info() const;
  QuantizationInfo* quantization_info();

  // A quantized type whose axes list is empty.
  bool is_per_tensor_quantized() const;

  // ---- sizes ---------------------------------------------------------------

  // Bytes of one element; the 4-bit packed types stop.
  std::uint64_t size_in_bytes() const;
  std::uint32_t bit_width() const {
    return info_of(kind()).bits;
  }
  // Bytes that hold `count` elements: (count + 1) / 2 for the packed 4-bit
  // types. Overflow stops.
  std::uint64_t bytes_for_elements(std::uint64_t count) const;
  // Elements that `bytes` bytes hold: bytes x 8 / bit width. The bytes must
  // be below 2^61 and hold a whole number of elements, else a stop.
  std::uint64_t elements_in_bytes(std::uint64_t bytes) const;
  std::uint64_t elements_for_bytes(std::uint64_t bytes) const {
    return elements_in_bytes(bytes);
  }

  // ---- quantization queries --------------------------------------------------
  // The raw types stop with "internal error: entered unreachable code: <name>
  // is not quantized type". Per-tensor queries on a type with more or fewer
  // than one parameter stop with an equality assertion.

  double scale() const;
  std::vector<double> scales() const;
  std::int32_t zero_point() const;
  std::vector<std::int32_t> zero_points() const;
  // (zero point, scale) of the single parameter; scale is asked first.
  std::pair<std::int32_t, double> zero_point_and_scale() const;
  // The single range; for a quantized type with another number of
  // parameters the error "length of quantization parameter (<n>) should
  // match 1".
  Result<std::pair<double, double>> min_max() const;
  std::vector<QuantizationParameter> quantization_parameters() const;
  QuantizationParameter quantization_parameter() const;
  // The smallest min and largest max over the parameters.
  std::pair<double, double> value_range() const;
  // The shift of the exponent sum of a softmax over `count` inputs.
  std::uint64_t exp_sum_shift_bits(std::uint64_t count) const;
  // The parameter of the element at `position` of a tensor of sizes `shape`.
  Result<QuantizationParameter> quantization_parameter_at(
      std::span<const std::uint64_t> shape, std::span<const std::uint64_t> position) const;

  // QuantizationInfo::parameter_view of a quantized type; the error
  // "quantization info does not exist" for the others.
  Result<NdViewOf<const QuantizationParameter>> parameter_view(std::span<const std::uint64_t> shape,
                                                               bool broadcast) const&;
  void parameter_view(std::span<const std::uint64_t>, bool) const&& = delete;

  // The first zero point as T (an integer type of scalar_types.def), for
  // padding quantized data: uint8_t, int8_t and int16_t must fit (else a
  // stop), i4 and di4 are clamped to -8..7 (di4 in both halves), int32_t and
  // int64_t take it as it is.
  template <typename T>
  T zero_point_as() const;
  // For int32_t and int64_t: T's smallest value when `lowest` is set.
  template <typename T>
  T zero_point_as(bool lowest) const;

  // ---- constructors of quantized types ------------------------------------
  // A one-parameter type from a scale and a zero point: a zero scale is the
  // error "scale(<s>) should not be zero", an infinite or NaN one
  // "abnormal scale: <s>".

  static Result<ElementType> new_uint8(std::int32_t zero_point, double scale);
  static Result<ElementType> new_int8(std::int32_t zero_point, double scale);
  static Result<ElementType> new_int4(std::int32_t zero_point, double scale);
  static Result<ElementType> new_int4_decoded(std::int32_t zero_point, double scale);
  static Result<ElementType> new_double_int4(std::int32_t zero_point, double scale);
  // Zero point 0.
  static Result<ElementType> new_int32(double scale);

  // Per-axis types: one parameter per scale (zero point 0) on `axis`. A zero
  // scale is the error "scales(<list>) should not be zero".
  static Result<ElementType> new_int8_per_axis(std::vector<double> scales, AxisIndex axis);
  static Result<ElementType> new_int32_per_axis(std::vector<double> scales, AxisIndex axis);

  // One-parameter types from a real range (QuantizationParameter::from_range:
  // widened to contain zero); every resulting scale must be finite and not
  // zero ("abnormal scales: <list>"). The Uint8 form first requires
  // min < max strictly.
  static Result<ElementType> new_uint8_from_min_max(double min, double max);
  static Result<ElementType> new_int8_from_min_max(double min, double max);
  static Result<ElementType> new_int4_from_min_max(double min, double max);

  // Int8 and Int4 over -1..1, Uint8 over 0..255, Int32 with scale 1.
  static ElementType unit_range_int8();
  static ElementType unit_range_int4();
  static ElementType unit_scale_uint8();
  static ElementType unit_scale_int32();

  // ---- transformations --------------------------------------------------------
  // The setters apply to per-tensor quantized types ("assertion failed:
  // self.is_per_tensor_quantized()" otherwise) and change the parameter only
  // after every check has passed.

  // The parameter becomes QuantizationParameter::from_range(min, max); a
  // failing range stops.
  void set_min_max(double min, double max);
  // Keeps the scale and moves the range to the new zero point. Not for Int32.
  Result<void> set_zero_point(std::int32_t zero_point);
  // The parameter of this zero point and scale ("abnormal scale: <s>" for a
  // zero or not finite scale). Types that are not quantized stop.
  Result<void> set_zero_point_and_scale(std::int32_t zero_point, double scale);
  // The 32-bit accumulator type of this type: Float32 for the float types,
  // Int32 with the same scales (zero point 0) and axes for quantized types.
  Result<ElementType> to_int32_type() const;
  // Becomes `new_type` while keeping this type's quantization (or, for a type
  // that is not quantized, its min_max as the one parameter).
  void replace_keeping_quantization(ElementType new_type);
  // The element type of a convolution's bias for its input and filter types;
  // "Error: cannot create bias type from <input> & <filter>" for other pairs.
  static Result<ElementType> bias_type(const ElementType& input, const ElementType& filter);
  // A per-axis Int8 type for convolution weights: one parameter per index
  // along `axis` of `filter`, from the channel's largest magnitude / 127,
  // enlarged where the channel's bias would not fit 32-bit codes at the bias
  // scale (input scale x filter scale). `bias` is one-dimensional.
  static Result<ElementType> new_int8_per_channel_filter(
      AxisIndex axis, NdViewOf<const double> filter,
      const std::optional<NdViewOf<const double>>& bias, const ElementType& input);

  // ---- imported tensors ----------------------------------------------------------

  // The type of a TensorFlow Lite tensor from its tensor type code (0 to 9:
  // FLOAT32, FLOAT16, INT32, UINT8, INT64, STRING, BOOL, INT16, COMPLEX64,
  // INT8) and its quantization table; FLOAT32, INT32, UINT8, INT64 and INT8
  // are accepted.
  static Result<ElementType> from_tflite_tensor(
      std::int32_t tensor_type, const std::optional<TfliteQuantization>& quantization);
  // The type of an ONNX tensor from its data type code and its (scale, zero
  // point) pairs; more than one pair quantizes per axis on axis 0.
  static Result<ElementType> from_onnx_data_type(
      std::int32_t data_type, std::vector<std::pair<double, std::int32_t>> parameters);

  // ---- record forms ---------------------------------------------------------------

  // The hash, debug text and stored form of the twenty kinds are compiled once,
  // in element_type.cc, not in every file that stores an element type. The
  // hooks are templates so that they take an ElementType only: a kind's
  // record, which converts to one, keeps the forms of a record.
  template <std::same_as<ElementType> T>
  friend std::uint64_t npu_hash(const T& t) {
    return hash(t);
  }
  template <std::same_as<ElementType> T>
  friend void npu_debug(std::string& out, const T& t) {
    debug(out, t);
  }
  template <std::same_as<ElementType> T>
  friend std::uint64_t npu_stored_size(const T& t) {
    return stored_size(t);
  }
  template <std::same_as<ElementType> T>
  friend void npu_stored_write(stored::Writer& w, const T& t) {
    write(w, t);
  }
  template <std::same_as<ElementType> T>
  friend void npu_stored_read(stored::Reader& r, T& t) {
    read(r, t);
  }

 private:
  static std::uint64_t hash(const ElementType& t);
  static void debug(std::string& out, const ElementType& t);
  static std::uint64_t stored_size(const ElementType& t);
  static void write(stored::Writer& w, const ElementType& t);
  static void read(stored::Reader& r, ElementType& t);
};

// QuantizationParameter::from_scale_zero_point over the code type of the
// quantized kind `kind` (the code column of element_types.def); the kinds
// that are not quantized stop.
Result<QuantizationParameter> parameter_from_scale_zero_point(ElementKind kind, double scale,
                                                              std::int32_t zero_point);

// The name of a host scalar type in messages ("i8", "f32",
// "npu_alu::types::i4", ...).
template <typename T>
std::string_view scalar_type_name();

// "f32"; for a quantized type "u8\n(axes: [], <(m:-1, M:1) x 1>)\n(s: 0.00784313725490196,
// o: 128) x 1".
void npu_display(std::string& out, const ElementType& t);

// The stop for quantization queries on the raw types.
[[noreturn]] void panic_not_quantized(const ElementType& t);
// The stop of a failed equality assertion.
[[noreturn]] void panic_not_equal(std::uint64_t left, std::uint64_t right);

}  // namespace npu
