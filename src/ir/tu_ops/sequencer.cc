#include "ir/tu_ops/sequencer.h"

#include "ir/tu_ops/record_hooks_impl.h"

namespace npu::ir::tu_ops {

NPU_RECORD_HOOKS_DEFINE(Sequencer)

}  // namespace npu::ir::tu_ops
