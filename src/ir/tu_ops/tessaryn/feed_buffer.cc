#include "ir/tu_ops/tessaryn/feed_buffer.h"

#include "utils/core/record_forms_impl.h"

namespace npu::ir::tu_ops::tessaryn {

NPU_RECORD_FORMS_DEFINE(FeedBuffer)

}  // namespace npu::ir::tu_ops::tessaryn
