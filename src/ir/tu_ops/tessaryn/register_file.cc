#include "ir/tu_ops/tessaryn/register_file.h"

#include "ir/tu_ops/record_hooks_impl.h"

namespace npu::ir::tu_ops::tessaryn {

NPU_RECORD_HOOKS_DEFINE(WriteToRegisterFile)
NPU_RECORD_HOOKS_DEFINE(LoadRegisterFile)
NPU_RECORD_HOOKS_DEFINE(LoadTensorRegisterFile)
NPU_RECORD_HOOKS_DEFINE(TensorRegisterFileSequencer)

}  // namespace npu::ir::tu_ops::tessaryn
