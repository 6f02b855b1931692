#include "ir/tu_ops/tessaryn/fetch_network.h"

#include "utils/core/record_forms_impl.h"

namespace npu::ir::tu_ops::tessaryn {

NPU_RECORD_FORMS_DEFINE(FetchNetwork)

}  // namespace npu::ir::tu_ops::tessaryn
