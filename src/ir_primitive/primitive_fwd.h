#pragma once
// Declaration of the primitive operator record (primitive_operator.h), for
// headers that only name it.

#include <cstdint>

namespace npu::prim {
class PrimitiveOperator;
enum class ReduceOpKind : std::uint32_t;
}  // namespace npu::prim
