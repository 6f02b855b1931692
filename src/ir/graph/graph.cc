#include "ir/graph/graph.h"

#include "utils/core/record_forms_impl.h"

namespace npu::ir {

NPU_RECORD_FORMS_DEFINE(Graph)
NPU_RECORD_FORMS_DEFINE(ClusteredGraph)
NPU_RECORD_FORMS_DEFINE(GraphIr)

}  // namespace npu::ir
