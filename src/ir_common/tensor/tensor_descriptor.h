#pragma once
// The shape and element type of an operand, without data: how a tensor
// kernel describes what it reads and writes.
//
// Debug text: "TensorDescriptor { shape: TaggedShape([..]), element_type: .. }";
// stored form: the tagged shape's axis list, then the element type.

#include "ir_common/element_type.h"
#include "ir_common/shape/tagged_shape.h"
#include "utils/core/record.h"

namespace npu {

struct TensorDescriptor {
  // The operand's axes as tagged sizes, outermost first.
  TaggedShape shape;
  ElementType element_type;
  NPU_RECORD(TensorDescriptor, shape, element_type)
};

}  // namespace npu
