#include "ir_common/tensor/fill_value.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace npu {

template <typename T>
T lowest_value() {
  if constexpr (std::is_same_v<T, bool>) {
    return false;
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    return -std::numeric_limits<T>::infinity();
  } else if constexpr (std::is_same_v<T, f16>) {
    return f16::from_bits(0xFC00);
  } else if constexpr (std::is_same_v<T, bf16>) {
    return bf16::from_bits(0xFF80);
  } else if constexpr (std::is_same_v<T, f8_e4>) {
    return f8_e4::from_bits(f8_e4::kMinFinite);
  } else if constexpr (std::is_same_v<T, f8_e5>) {
    return f8_e5::from_bits(0xFC);
  } else if constexpr (std::is_same_v<T, i4>) {
    return i4::min_value();
  } else if constexpr (std::is_same_v<T, di4>) {
    return di4::min_value();
  } else {
    return std::numeric_limits<T>::min();
  }
}

namespace {

// Whether T is an integer type of scalar_types.def, which holds a zero point.
template <typename T>
constexpr bool holds_zero_point() {
  return false
#define NPU_SCALAR_TYPE(S, name)
#define NPU_INTEGER_SCALAR_TYPE(S, name) || std::is_same_v<T, S>
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE
      ;
}

}  // namespace

template <typename T>
T zero_fill_value(const ElementType& type) {
  if (!type.is_quantized()) return T{};
  if constexpr (holds_zero_point<T>()) {
    return type.zero_point_as<T>();
  } else {
    panic("the zero point of {} is not a value of its host scalar type", type.name());
  }
}

#define NPU_SCALAR_TYPE(T, name) \
  template T lowest_value<T>();  \
  template T zero_fill_value<T>(const ElementType&);
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE

}  // namespace npu
