#include "ir/graph/compile_summary.h"

#include "ir/graph/record_hooks_impl.h"

namespace npu::ir {

NPU_RECORD_HOOKS_DEFINE(CompileSummary)

}  // namespace npu::ir
