#include "ir/tu_ops/sorvan/register_file.h"

#include "ir/tu_ops/record_hooks_impl.h"

namespace npu::ir::tu_ops::sorvan {

NPU_RECORD_HOOKS_DEFINE(WriteToRegisterFile)
NPU_RECORD_HOOKS_DEFINE(LoadRegisterFile)

}  // namespace npu::ir::tu_ops::sorvan
