#include "ir/graph/program_description.h"

#include "ir/graph/record_hooks_impl.h"

namespace npu::ir {

NPU_RECORD_HOOKS_DEFINE(ProgramDescription)

}  // namespace npu::ir
