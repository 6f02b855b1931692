// The stored form of pass-operation programs: arbitrary values write, read back equal and
// write the same bytes again, and damaged stored bytes read as a value or an
// error, never a crash.

#include <gtest/gtest.h>

#include "ir/pass_ops/pass_ops.h"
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

TEST(StoredForms, PassProgramsRoundTrip) {
  Arbitrary a(2);
  check_family<pass_ops::PassOps>(a);
}

}  // namespace
}  // namespace npu::ir
