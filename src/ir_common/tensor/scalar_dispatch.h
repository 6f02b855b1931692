#pragma once
// The dispatch from an element type to code generic over the host scalar
// type that holds its values.
//
// The host type of each element type is the column "host type" of
// element_types.def; one fixed table serves every tensor operation that moves
// or rebuilds data. Packed Int4 data is read unpacked, one i4 per element;
// RawInt4 maps to i4 but no typed view accepts it, so operations on it end in
// that view's error.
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
#define NPU_ELEMENT_TYPE(V, pred, name, q, bytes, bits, code, host, ...) \
  case ElementKind::V:                                                   \
    return f(Scalar<host>{});
#include "ir_common/element_types.def"
#undef NPU_ELEMENT_TYPE
  }
  panic("element kind {} out of range", static_cast<unsigned>(kind));
}

}  // namespace npu
