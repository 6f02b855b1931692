#pragma once
// The declaration of one branch of a pass program: its id and the test of the
// input that selects it. Stored as the u64 id followed by the `InputCmp`.

#include <cstdint>
#include <string_view>

#include "ir/pass_ops/alu_ops.h"
#include "utils/core/index.h"
#include "utils/core/record.h"

namespace npu::ir::pass_ops {

struct BranchIdTag {
  static constexpr std::string_view name = "BranchId";
};
// A branch of a pass program; stored as its u64.
using BranchId = Index<BranchIdTag, std::uint64_t>;

struct GroupIdTag {
  static constexpr std::string_view name = "GroupId";
};
// A group of branch ids; stored as its u64.
using GroupId = Index<GroupIdTag, std::uint64_t>;

struct BranchDecl {
  BranchId id;
  InputCmp cmp;
  NPU_RECORD(BranchDecl, id, cmp)
};

}  // namespace npu::ir::pass_ops
