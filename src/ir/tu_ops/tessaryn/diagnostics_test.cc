// Texts that diagnostics print for the records of the second-generation
// tensor unit.

#include <gtest/gtest.h>

#include "ir/graph/execution_context.h"
#include "ir/pass_ops/branch_decl.h"
#include "ir/tu_ops/tessaryn/common.h"
#include "ir/tu_ops/tessaryn/insufficient_register_file.h"
#include "ir/tu_ops/tessaryn/pass.h"
#include "utils/core/text.h"

namespace npu::ir::tu_ops::tessaryn {
namespace {

TEST(TessarynDiagnostics, Texts) {
  InsufficientRegisterFile e{4096};
  EXPECT_EQ(to_debug(e), "InsufficientRegisterFile { required: 4096 }");
  EXPECT_EQ(to_display(e), "insufficient register file: required 4096");
  EXPECT_EQ(to_debug(VaccId{2}), "VaccId(2)");
  EXPECT_EQ(to_debug(pass_ops::BranchId(3)), "BranchId(3)");
  EXPECT_EQ(to_debug(RhsId{RhsId::Vrf{1}}), "Vrf { id: 1 }");
  EXPECT_EQ(to_debug(RhsId{RhsId::Vacc{2, 3}}), "Vacc { id: 2, row_id: 3 }");
  EXPECT_EQ(to_debug(RhsId{RhsId::BrLog{4}}), "BrLog { id: 4 }");
  EXPECT_EQ(to_debug(ExecutionContextId{}), "Random");
  EXPECT_EQ(to_debug(ExecutionContextId{ExecutionContextId::Id{7}}), "Id(7)");
}

}  // namespace
}  // namespace npu::ir::tu_ops::tessaryn
