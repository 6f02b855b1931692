#include "ir/tu_ops/sorvan/register_file.h"

#include "utils/core/record_forms_impl.h"

namespace npu::ir::tu_ops::sorvan {

NPU_RECORD_FORMS_DEFINE(WriteToRegisterFile)
NPU_RECORD_FORMS_DEFINE(LoadRegisterFile)

}  // namespace npu::ir::tu_ops::sorvan
