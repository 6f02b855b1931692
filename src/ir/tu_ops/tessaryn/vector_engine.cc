#include "ir/tu_ops/tessaryn/vector_engine.h"

#include "utils/core/record_forms_impl.h"

namespace npu::ir::tu_ops::tessaryn {

NPU_RECORD_FORMS_DEFINE(VectorEngine)
NPU_RECORD_FORMS_DEFINE(VectorRegisterFileIndexer)
NPU_RECORD_FORMS_DEFINE(VectorRegisterFileSequencer)
NPU_RECORD_FORMS_DEFINE(VectorRegisterFileUnit)

}  // namespace npu::ir::tu_ops::tessaryn
