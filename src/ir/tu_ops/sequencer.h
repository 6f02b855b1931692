#pragma once
// The access pattern of a tensor-unit sequencer: a walk over a source buffer
// along a projection. The fetch sequencers of both chip generations and the
// register-file sequencers hold one.

#include <cstdint>

#include "ir_common/access/projection.h"
#include "ir_common/element_type.h"
#include "ir_common/shape/buffer_shape.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir::tu_ops {

struct Sequencer {
  BufferShape source_shape;
  ElementType element_type;
  Projection projection;
  std::uint64_t target_tail_shape_alignment = 0;
  bool use_generic_tail_shape_alignment = false;
  NPU_RECORD(Sequencer, source_shape, element_type, projection, target_tail_shape_alignment,
             use_generic_tail_shape_alignment)
};
NPU_RECORD_FORMS(Sequencer)

}  // namespace npu::ir::tu_ops
