#include "ir/graph/graph.h"

#include "ir/graph/record_hooks_impl.h"

namespace npu::ir {

NPU_RECORD_HOOKS_DEFINE(Graph)
NPU_RECORD_HOOKS_DEFINE(ClusteredGraph)
NPU_RECORD_HOOKS_DEFINE(GraphIr)

}  // namespace npu::ir
