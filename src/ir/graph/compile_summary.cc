#include "ir/graph/compile_summary.h"

#include "utils/core/record_forms_impl.h"

namespace npu::ir {

NPU_RECORD_FORMS_DEFINE(CompileSummary)

}  // namespace npu::ir
