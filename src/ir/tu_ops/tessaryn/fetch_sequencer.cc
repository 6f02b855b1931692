#include "ir/tu_ops/tessaryn/fetch_sequencer.h"

#include "ir/tu_ops/record_hooks_impl.h"

namespace npu::ir::tu_ops::tessaryn {

NPU_RECORD_HOOKS_DEFINE(FetchSequencer)

}  // namespace npu::ir::tu_ops::tessaryn
