#include "ir/tu_ops/tessaryn/compute.h"

#include "utils/core/record_forms_impl.h"

namespace npu::ir::tu_ops::tessaryn {

NPU_RECORD_FORMS_DEFINE(DotProductEngine)
NPU_RECORD_FORMS_DEFINE(GlobalAdderTree)
NPU_RECORD_FORMS_DEFINE(LocalVectorReduceTree)
NPU_RECORD_FORMS_DEFINE(CastCompaction)
NPU_RECORD_FORMS_DEFINE(TransposeEngine)
NPU_RECORD_FORMS_DEFINE(CommitUnit)

}  // namespace npu::ir::tu_ops::tessaryn
