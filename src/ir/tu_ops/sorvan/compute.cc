#include "ir/tu_ops/sorvan/compute.h"

#include "ir/tu_ops/record_hooks_impl.h"

namespace npu::ir::tu_ops::sorvan {

NPU_RECORD_HOOKS_DEFINE(FeedBuffer)
NPU_RECORD_HOOKS_DEFINE(TensorRegisterFileSequencer)
NPU_RECORD_HOOKS_DEFINE(DotProductEngine)
NPU_RECORD_HOOKS_DEFINE(OperationUnit)
NPU_RECORD_HOOKS_DEFINE(GlobalAdderTree)
NPU_RECORD_HOOKS_DEFINE(TransposeEngine)
NPU_RECORD_HOOKS_DEFINE(CommitUnit)

}  // namespace npu::ir::tu_ops::sorvan
