#include "ir/graph/resource_lir.h"

#include "ir/graph/record_hooks_impl.h"

namespace npu::ir {

NPU_RECORD_HOOKS_DEFINE(ResourceExecution)
NPU_RECORD_HOOKS_DEFINE(ResourceLir)

}  // namespace npu::ir
