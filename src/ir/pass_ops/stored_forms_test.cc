// The stored form of pass operations and branch declarations: arbitrary values write, read back
// equal and write the same bytes again, and damaged stored bytes read as a value or an error, never
// a crash.

#include <gtest/gtest.h>

#include "ir/pass_ops/branch_decl.h"
#include "ir/pass_ops/pass_op.h"
#include "utils/core/arbitrary.h"

namespace npu::ir {
namespace {

using testing::Arbitrary;
using testing::read_damaged;
using testing::round_trips;

template <typename T>
void check_family(Arbitrary& a) {
  EXPECT_TRUE(round_trips<T>(a, 50)) << typeid(T).name();
  read_damaged<T>(a, 2000);
}

TEST(StoredForms, PassOperationsRoundTrip) {
  Arbitrary a(1);
  check_family<pass_ops::VePassOp>(a);
  check_family<pass_ops::PassOp>(a);
  check_family<pass_ops::BranchDecl>(a);
}

}  // namespace
}  // namespace npu::ir
