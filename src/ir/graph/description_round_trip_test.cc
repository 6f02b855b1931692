// Arbitrary program descriptions and compile summaries write, read back equal
// and write the same bytes again; damaged bytes read as a value or an error.
// (The records that hold operators are checked with fixed values in their own
// tests: arbitrary operators of every kind would make this file slow to
// compile.)

#include <gtest/gtest.h>

#include "ir/graph/compile_summary.h"
#include "ir/graph/program_description.h"
#include "utils/core/arbitrary.h"

namespace npu::ir {
namespace {

template <typename T>
void check_family(testing::Arbitrary& a) {
  EXPECT_TRUE(testing::round_trips<T>(a, 20)) << typeid(T).name();
  testing::read_damaged<T>(a, 200);
}

TEST(StoredForms, DescriptionAndSummaryRoundTrip) {
  testing::Arbitrary a(5);
  check_family<ProgramDescription>(a);
  check_family<CompileSummary>(a);
}

}  // namespace
}  // namespace npu::ir
