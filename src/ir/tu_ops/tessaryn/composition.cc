#include "ir/tu_ops/tessaryn/composition.h"

#include "utils/core/record_forms_impl.h"

namespace npu::ir::tu_ops::tessaryn {

NPU_RECORD_FORMS_DEFINE(FetchUnit)
NPU_RECORD_FORMS_DEFINE(OperationUnit)
NPU_RECORD_FORMS_DEFINE(TensorUnit)

}  // namespace npu::ir::tu_ops::tessaryn
