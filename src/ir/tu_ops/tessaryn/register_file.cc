#include "ir/tu_ops/tessaryn/register_file.h"

#include "utils/core/record_forms_impl.h"

namespace npu::ir::tu_ops::tessaryn {

NPU_RECORD_FORMS_DEFINE(WriteToRegisterFile)
NPU_RECORD_FORMS_DEFINE(LoadRegisterFile)
NPU_RECORD_FORMS_DEFINE(LoadTensorRegisterFile)
NPU_RECORD_FORMS_DEFINE(TensorRegisterFileSequencer)

}  // namespace npu::ir::tu_ops::tessaryn
