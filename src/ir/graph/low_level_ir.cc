#include "ir/graph/low_level_ir.h"

#include "utils/core/record_forms_impl.h"

namespace npu::ir {

NPU_RECORD_FORMS_DEFINE(Execution)
NPU_RECORD_FORMS_DEFINE(LowLevelIr)
NPU_RECORD_FORMS_DEFINE(Executable)

}  // namespace npu::ir
