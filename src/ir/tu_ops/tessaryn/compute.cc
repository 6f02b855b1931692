#include "ir/tu_ops/tessaryn/compute.h"

#include "ir/tu_ops/record_hooks_impl.h"

namespace npu::ir::tu_ops::tessaryn {

NPU_RECORD_HOOKS_DEFINE(DotProductEngine)
NPU_RECORD_HOOKS_DEFINE(GlobalAdderTree)
NPU_RECORD_HOOKS_DEFINE(LocalVectorReduceTree)
NPU_RECORD_HOOKS_DEFINE(CastCompaction)
NPU_RECORD_HOOKS_DEFINE(TransposeEngine)
NPU_RECORD_HOOKS_DEFINE(CommitUnit)

}  // namespace npu::ir::tu_ops::tessaryn
