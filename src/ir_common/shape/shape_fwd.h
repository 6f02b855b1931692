#pragma once
// Declarations of the shape record and its kinds (tensor_shape.h), for
// headers that only name them: pass them by reference, return them, or take
// them by value in a declaration.

namespace npu {

class TensorShape;
#define NPU_SHAPE_KIND(Record, ...) struct Record;
#include "ir_common/shape/shape_kinds.def"
#undef NPU_SHAPE_KIND

}  // namespace npu
