#include "ir/tu_ops/tessaryn/vector_engine.h"

#include "ir/tu_ops/record_hooks_impl.h"

namespace npu::ir::tu_ops::tessaryn {

NPU_RECORD_HOOKS_DEFINE(VectorEngine)
NPU_RECORD_HOOKS_DEFINE(VectorRegisterFileIndexer)
NPU_RECORD_HOOKS_DEFINE(VectorRegisterFileSequencer)
NPU_RECORD_HOOKS_DEFINE(VectorRegisterFileUnit)

}  // namespace npu::ir::tu_ops::tessaryn
