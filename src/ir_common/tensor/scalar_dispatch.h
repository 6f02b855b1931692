#pragma once
// The host scalar type that holds the values of each element type, and the
// dispatch from an element type to code generic over that scalar type.
//
// One fixed table serves every tensor operation that moves or rebuilds data:
//   Float32 f32; Uint8, RawUint8 u8; Int8, RawInt8 i8; Int32, RawInt32 i32;
//   Bfloat16 bf16; Bool bool; Int4, Int4Decoded, RawInt4 i4; Float8e4m3 f8_e4;
//   Float8e5m2 f8_e5; DoubleInt4 di4; Int16, RawInt16 i16; Float16 f16;
//   Float64 f64; RawInt64 i64.
// Packed Int4 data is read unpacked, one i4 per element; RawInt4 maps to i4
// but no typed view accepts it, so operations on it end in that view's error.
//
//   return visit_scalar(t.element_type.kind(), [&]<typename T>(Scalar<T>) {
//     return do_something<T>(t);
//   });

#include <cstdint>
#include <utility>

#include "ir_common/element_type.h"

namespace npu {

// A tag that carries a host scalar type into generic code.
template <typename T>
struct Scalar {
  using type = T;
};

// Calls f(Scalar<T>{}) with the host scalar type T of `kind` and returns its
// result; every branch must return the same type.
template <typename F>
decltype(auto) visit_scalar(ElementKind kind, F&& f) {
  switch (kind) {
    case ElementKind::Float32:
      return f(Scalar<float>{});
    case ElementKind::Uint8:
    case ElementKind::RawUint8:
      return f(Scalar<std::uint8_t>{});
    case ElementKind::Int8:
    case ElementKind::RawInt8:
      return f(Scalar<std::int8_t>{});
    case ElementKind::Int32:
    case ElementKind::RawInt32:
      return f(Scalar<std::int32_t>{});
    case ElementKind::Bfloat16:
      return f(Scalar<bf16>{});
    case ElementKind::Bool:
      return f(Scalar<bool>{});
    case ElementKind::Int4:
    case ElementKind::Int4Decoded:
    case ElementKind::RawInt4:
      return f(Scalar<i4>{});
    case ElementKind::Float8e4m3:
      return f(Scalar<f8_e4>{});
    case ElementKind::Float8e5m2:
      return f(Scalar<f8_e5>{});
    case ElementKind::DoubleInt4:
      return f(Scalar<di4>{});
    case ElementKind::Int16:
    case ElementKind::RawInt16:
      return f(Scalar<std::int16_t>{});
    case ElementKind::Float16:
      return f(Scalar<f16>{});
    case ElementKind::Float64:
      return f(Scalar<double>{});
    case ElementKind::RawInt64:
      return f(Scalar<std::int64_t>{});
  }
  panic("element kind {} out of range", static_cast<unsigned>(kind));
}

}  // namespace npu
