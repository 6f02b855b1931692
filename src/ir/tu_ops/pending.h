#pragma once
// Stand-ins for records that are being declared elsewhere at the same time,
// under the names and namespaces they will have. Each holds no data, so it
// stores as nothing; the records that hold them are complete otherwise. This
// file goes away as soon as the real declarations are in the tree.

#include <cstdint>

#include "utils/core/record.h"

namespace npu::ir::pass_ops {

struct VePassOp {
  NPU_RECORD(VePassOp)
};
struct PoValue {
  NPU_RECORD(PoValue)
};
struct BranchDecl {
  NPU_RECORD(BranchDecl)
};

}  // namespace npu::ir::pass_ops

namespace npu::ir::tu_ops {

struct Sequencer {
  NPU_RECORD(Sequencer)
};

}  // namespace npu::ir::tu_ops

namespace npu::ir::tu_ops::tessaryn {

enum class RegisterFileType { TensorRegisterFile, VectorRegisterFile };
NPU_ENUM(RegisterFileType, TensorRegisterFile, VectorRegisterFile)

#define NPU_PENDING_RECORD(Name) \
  struct Name {                  \
    NPU_RECORD(Name)             \
  };
NPU_PENDING_RECORD(LeftPadding)
NPU_PENDING_RECORD(InitialOperation)
NPU_PENDING_RECORD(Sliding)
NPU_PENDING_RECORD(FetchUnit)
NPU_PENDING_RECORD(FetchSequencer)
NPU_PENDING_RECORD(FetchNetwork)
NPU_PENDING_RECORD(OperationUnit)
NPU_PENDING_RECORD(GlobalAdderTree)
NPU_PENDING_RECORD(CastCompaction)
NPU_PENDING_RECORD(TransposeEngine)
NPU_PENDING_RECORD(CommitUnit)
NPU_PENDING_RECORD(LoadTensorRegisterFile)
NPU_PENDING_RECORD(WriteToRegisterFile)
NPU_PENDING_RECORD(RhsId)
NPU_PENDING_RECORD(Tile)
NPU_PENDING_RECORD(Slice)
#undef NPU_PENDING_RECORD

}  // namespace npu::ir::tu_ops::tessaryn
