#include "ir/tu_ops/sorvan/fetch.h"

#include "utils/core/record_forms_impl.h"

namespace npu::ir::tu_ops::sorvan {

NPU_RECORD_FORMS_DEFINE(FetchSequencer)
NPU_RECORD_FORMS_DEFINE(FetchNetwork)
NPU_RECORD_FORMS_DEFINE(FetchUnit)

}  // namespace npu::ir::tu_ops::sorvan
