#include "ir/graph/resource_lir.h"

#include "utils/core/record_forms_impl.h"

namespace npu::ir {

NPU_RECORD_FORMS_DEFINE(ResourceExecution)
NPU_RECORD_FORMS_DEFINE(ResourceLir)

}  // namespace npu::ir
