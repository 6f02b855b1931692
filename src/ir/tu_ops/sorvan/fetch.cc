#include "ir/tu_ops/sorvan/fetch.h"

#include "ir/tu_ops/record_hooks_impl.h"

namespace npu::ir::tu_ops::sorvan {

NPU_RECORD_HOOKS_DEFINE(FetchSequencer)
NPU_RECORD_HOOKS_DEFINE(FetchNetwork)
NPU_RECORD_HOOKS_DEFINE(FetchUnit)

}  // namespace npu::ir::tu_ops::sorvan
