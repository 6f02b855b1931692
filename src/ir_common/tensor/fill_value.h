#pragma once
// The two fill values of padding: the lowest value of a host scalar type
// (negative infinity where the format has one, else its most negative value)
// and the zero of an element type (the zero point of a quantized type, the
// all-zero value of every other).
//
//   lowest_value<float>()   -inf (0xFF800000)   lowest_value<f8_e4>()  0xFE (-448)
//   lowest_value<bf16>()    0xFF80 (-inf)       lowest_value<f8_e5>()  0xFC (-inf)
//   lowest_value<i4>()      -8 (byte 0xF8)      lowest_value<di4>()    0x88
//   lowest_value<uint8_t>() 0                   lowest_value<bool>()   false

#include "ir_common/element_type.h"

namespace npu {

// One instance per host scalar type (scalar_types.def).
template <typename T>
T lowest_value();

// The lowest value asked of an element type, as padding does; the element
// type plays no part in it.
template <typename T>
T lowest_value(const ElementType&) {
  return lowest_value<T>();
}

// The zero of `type` as T: for the quantized types the zero point of the
// first quantization parameter (`ElementType::zero_point_as`, whose range
// checks stop on a zero point T cannot hold), for every other type the value
// whose bits are all 0. A quantized type whose codes are not T stops.
template <typename T>
T zero_fill_value(const ElementType& type);

}  // namespace npu
