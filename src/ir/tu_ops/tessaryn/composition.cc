#include "ir/tu_ops/tessaryn/composition.h"

#include "ir/tu_ops/record_hooks_impl.h"

namespace npu::ir::tu_ops::tessaryn {

NPU_RECORD_HOOKS_DEFINE(FetchUnit)
NPU_RECORD_HOOKS_DEFINE(OperationUnit)
NPU_RECORD_HOOKS_DEFINE(TensorUnit)

}  // namespace npu::ir::tu_ops::tessaryn
