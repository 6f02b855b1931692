#include "ir/tu_ops/sorvan/compute.h"

#include "utils/core/record_forms_impl.h"

namespace npu::ir::tu_ops::sorvan {

NPU_RECORD_FORMS_DEFINE(FeedBuffer)
NPU_RECORD_FORMS_DEFINE(TensorRegisterFileSequencer)
NPU_RECORD_FORMS_DEFINE(DotProductEngine)
NPU_RECORD_FORMS_DEFINE(OperationUnit)
NPU_RECORD_FORMS_DEFINE(GlobalAdderTree)
NPU_RECORD_FORMS_DEFINE(TransposeEngine)
NPU_RECORD_FORMS_DEFINE(CommitUnit)

}  // namespace npu::ir::tu_ops::sorvan
