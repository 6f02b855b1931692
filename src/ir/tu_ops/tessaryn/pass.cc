#include "ir/tu_ops/tessaryn/pass.h"

#include "ir/tu_ops/record_hooks_impl.h"

namespace npu::ir::tu_ops::tessaryn {

NPU_RECORD_HOOKS_DEFINE(SramLhs)
NPU_RECORD_HOOKS_DEFINE(VaccLhs)
NPU_RECORD_HOOKS_DEFINE(VeRhsLoad)
NPU_RECORD_HOOKS_DEFINE(VePassBranch)
NPU_RECORD_HOOKS_DEFINE(VePassNode)
NPU_RECORD_HOOKS_DEFINE(VePass)

}  // namespace npu::ir::tu_ops::tessaryn
