#pragma once
// Stand-in for a record another branch is adding: the branch declarations of
// a vector-engine pass. Removed when that record lands.

#include <vector>

#include "ir/pass_ops/branch_decl.h"
#include "utils/core/record.h"

namespace npu::ir::tu_ops::tessaryn {

struct BranchDecls {
  std::vector<pass_ops::BranchDecl> decls;
  NPU_RECORD(BranchDecls, decls)
};

}  // namespace npu::ir::tu_ops::tessaryn
