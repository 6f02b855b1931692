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
