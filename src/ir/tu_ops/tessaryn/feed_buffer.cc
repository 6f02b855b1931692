#include "ir/tu_ops/tessaryn/feed_buffer.h"

#include "ir/tu_ops/record_hooks_impl.h"

namespace npu::ir::tu_ops::tessaryn {

NPU_RECORD_HOOKS_DEFINE(FeedBuffer)

}  // namespace npu::ir::tu_ops::tessaryn
