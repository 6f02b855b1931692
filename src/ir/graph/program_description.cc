#include "ir/graph/program_description.h"

#include "utils/core/record_forms_impl.h"

namespace npu::ir {

NPU_RECORD_FORMS_DEFINE(ProgramDescription)

}  // namespace npu::ir
