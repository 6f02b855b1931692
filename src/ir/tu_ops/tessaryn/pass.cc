#include "ir/tu_ops/tessaryn/pass.h"

#include "utils/core/record_forms_impl.h"

namespace npu::ir::tu_ops::tessaryn {

NPU_RECORD_FORMS_DEFINE(SramLhs)
NPU_RECORD_FORMS_DEFINE(VaccLhs)
NPU_RECORD_FORMS_DEFINE(VeRhsLoad)
NPU_RECORD_FORMS_DEFINE(VePassBranch)
NPU_RECORD_FORMS_DEFINE(VePassNode)
NPU_RECORD_FORMS_DEFINE(VePass)

}  // namespace npu::ir::tu_ops::tessaryn
