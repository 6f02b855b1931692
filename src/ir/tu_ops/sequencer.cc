#include "ir/tu_ops/sequencer.h"

#include "utils/core/record_forms_impl.h"

namespace npu::ir::tu_ops {

NPU_RECORD_FORMS_DEFINE(Sequencer)

}  // namespace npu::ir::tu_ops
