#pragma once
// Declaration of the ATen operator record (aten_operator.h), for headers that
// only name it: pass it by reference, return it, or take it by value in a
// declaration.

namespace npu::ir {
namespace aten {
class AtenOperator;
}  // namespace aten
using aten::AtenOperator;
}  // namespace npu::ir
