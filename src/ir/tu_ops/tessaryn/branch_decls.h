#pragma once
// The branch declarations of a vector-engine pass; stored as their list alone
// (a u64 count, then each declaration).

#include <vector>

#include "ir/pass_ops/branch_decl.h"
#include "utils/core/record.h"

namespace npu::ir::tu_ops::tessaryn {

struct BranchDecls {
  std::vector<pass_ops::BranchDecl> decls;
  NPU_RECORD(BranchDecls, decls)
};

}  // namespace npu::ir::tu_ops::tessaryn
