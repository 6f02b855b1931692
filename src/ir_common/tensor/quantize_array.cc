#include "ir_common/tensor/quantize_array.h"

#include <bit>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "ir_common/quantize_loops.h"
#include "numeric/quantize.h"
#include "utils/core/checked.h"
#include "utils/core/text.h"

namespace npu {
namespace {

std::vector<std::uint64_t> to_vector(std::span<const std::uint64_t> s) {
  return {s.begin(), s.end()};
}

void check_extents(std::span<const std::uint64_t> extents, std::span<const std::uint64_t> sizes) {
  if (!std::ranges::equal(extents, sizes))
    panic("array of shape {} does not match the tensor sizes {}", dbg(to_vector(extents)),
          dbg(to_vector(sizes)));
}

const QuantizationInfo& quantization_of(const ElementType& type) {
  const QuantizationInfo* info = type.quantization_info();
  if (info == nullptr) panic("internal error: entered unreachable code");
  return *info;
}

// The parameter of every element; bad axes stop with the error's text.
NdView<QuantizationParameter> parameters_of(const QuantizationInfo& info,
                                            std::span<const std::uint64_t> sizes) {
  return unwrap(info.validate_axes(sizes, false));
}

// The scale and zero point of one parameter for codes of T, computed again
// only when the parameter changes.
template <QuantCode T>
struct ParameterCache {
  const QuantizationParameter* last = nullptr;
  std::int32_t zero_point = 0;
  double scale = 0;
  void set(const QuantizationParameter& p) {
    if (&p == last) return;
    last = &p;
    scale = p.scale<T>();
    zero_point = p.zero_point<T>();
  }
};

// Calls f(code, cache) for every code with the scale and zero point of its
// own parameter, in row-major order.
template <QuantCode T, typename Code, typename F>
void with_parameters(NdView<Code> codes, const QuantizationInfo& info,
                     std::span<const std::uint64_t> sizes, F&& f) {
  check_extents(codes.shape(), sizes);
  auto params = parameters_of(info, sizes);
  ParameterCache<T> cache;
  if (!info.has_axes()) {
    if (codes.is_empty()) return;
    cache.set(*params.data());
    codes.for_each([&](const Code& c) { f(c, cache); });
    return;
  }
  zip_for_each(codes, params, [&](const Code& c, const QuantizationParameter& p) {
    cache.set(p);
    f(c, cache);
  });
}

template <typename T>
double widen(T v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v ? 1.0 : 0.0;
  } else if constexpr (std::is_arithmetic_v<T>) {
    return static_cast<double>(v);
  } else {
    return v.to_f64();
  }
}

template <typename T>
T convert_real(double x) {
  if constexpr (std::is_same_v<T, float>) {
    return static_cast<float>(x);
  } else if constexpr (std::is_same_v<T, double>) {
    return x;
  } else if constexpr (std::is_same_v<T, f16>) {
    return f16::from_f64(x);
  } else if constexpr (std::is_same_v<T, bf16>) {
    return bf16_from_f64_saturating(x);
  } else {
    static_assert(!sizeof(T), "no real conversion");
  }
}

}  // namespace

template <typename T>
NdArray<double> dequantize_values(NdView<T> codes, const ElementType& type,
                                  std::span<const std::uint64_t> sizes) {
  if constexpr (QuantCode<T>) {
    const QuantizationInfo& info = quantization_of(type);
    check_extents(codes.shape(), sizes);
    NdArray<double> out(codes.shape());
    dequantize_with_parameters<T>(codes, parameters_of(info, sizes), out.view_mut());
    return out;
  } else if constexpr (std::is_same_v<T, di4>) {
    panic("not implemented");
  } else {
    return codes.map([](const T& v) { return widen(v); });
  }
}

template <typename T>
NdArray<std::int32_t> zero_point_offsets(NdView<T> codes, const ElementType& type,
                                         std::span<const std::uint64_t> sizes) {
  if constexpr (std::is_same_v<T, bool>) {
    return codes.map([](bool v) { return std::int32_t{v ? 1 : 0}; });
  } else if constexpr (QuantCode<T>) {
    const QuantizationInfo& info = quantization_of(type);
    NdArray<std::int32_t> out(codes.shape());
    std::int32_t* dst = out.as_slice().data();
    with_parameters<T>(codes, info, sizes, [&](T c, const ParameterCache<T>& p) {
      if constexpr (std::is_same_v<T, std::uint8_t>) {
        auto d = try_sub<std::int32_t>(c, p.zero_point);
        if (!d) panic_missing();
        *dst++ = *d;
      } else if constexpr (std::is_same_v<T, i4>) {
        *dst++ = checked_sub(c.to_i32(), p.zero_point);
      } else {
        *dst++ = checked_sub<std::int32_t>(c, p.zero_point);
      }
    });
    return out;
  } else {
    panic("internal error: entered unreachable code");
  }
}

template <typename T>
NdArray<T> quantize_array(NdView<double> values, const ElementType& type,
                          std::span<const std::uint64_t> sizes) {
  auto range = type.min_max();
  if constexpr (QuantCode<T>) {
    const QuantizationInfo& info = quantization_of(type);
    if (range) {
      const QuantizationParameter& p = info.quantization_parameters.front();
      const double scale = p.scale<T>();
      const std::int32_t zero_point = p.zero_point<T>();
      return values.map([&](double x) { return quantize<T>(x, zero_point, scale); });
    }
    check_extents(values.shape(), sizes);
    NdArray<T> out(values.shape());
    quantize_with_parameters<T>(values, parameters_of(info, sizes), out.view_mut());
    return out;
  } else {
    if (!range) panic_missing();
    return values.map([](double x) { return convert_real<T>(x); });
  }
}

bf16 bf16_from_f64_saturating(double x) {
  const float f = static_cast<float>(x);
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
  const auto sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000);
  const std::uint32_t exponent = bits & 0x7F800000;
  const std::uint32_t mantissa = bits & 0x007FFFFF;
  if (exponent == 0x7F800000) {
    if (mantissa != 0) return bf16::from_bits(0x7FC0);
    return bf16::from_bits(sign | 0x7F80);
  }
  if (exponent == 0) {
    if (mantissa != 0) return bf16::from_bits(sign);
  }
  std::uint32_t r = bits >> 16;
  const std::uint32_t rest = bits & 0xFFFF;
  if (rest > 0x8000 || (rest == 0x8000 && (r & 1) != 0)) ++r;
  if ((r & 0x7FFF) == 0x7F80) return bf16::from_bits(sign | 0x7F7F);
  return bf16::from_bits(static_cast<std::uint16_t>(r));
}

#define NPU_SCALAR_TYPE(T, name)                                                      \
  template NdArray<double> dequantize_values<T>(NdView<T>, const ElementType&,        \
                                                std::span<const std::uint64_t>);      \
  template NdArray<std::int32_t> zero_point_offsets<T>(NdView<T>, const ElementType&, \
                                                       std::span<const std::uint64_t>);
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE

#define NPU_SCALAR_TYPE(T, name)
#define NPU_CODE_SCALAR_TYPE(T, name)                                       \
  template NdArray<T> quantize_array<T>(NdView<double>, const ElementType&, \
                                        std::span<const std::uint64_t>);
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE
template NdArray<float> quantize_array<float>(NdView<double>, const ElementType&,
                                              std::span<const std::uint64_t>);
template NdArray<double> quantize_array<double>(NdView<double>, const ElementType&,
                                                std::span<const std::uint64_t>);
template NdArray<f16> quantize_array<f16>(NdView<double>, const ElementType&,
                                          std::span<const std::uint64_t>);
template NdArray<bf16> quantize_array<bf16>(NdView<double>, const ElementType&,
                                            std::span<const std::uint64_t>);

}  // namespace npu
