#include "ir/graph/low_level_ir.h"

#include "ir/graph/record_hooks_impl.h"

namespace npu::ir {

NPU_RECORD_HOOKS_DEFINE(Execution)
NPU_RECORD_HOOKS_DEFINE(LowLevelIr)
NPU_RECORD_HOOKS_DEFINE(Executable)

}  // namespace npu::ir
