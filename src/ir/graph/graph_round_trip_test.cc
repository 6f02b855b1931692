// Arbitrary values of the graph records and compile summaries write, read back equal
// and write the same bytes again; damaged bytes read as a value or an error.

#include <gtest/gtest.h>

#include "ir/graph/compile_summary.h"
#include "ir/graph/graph.h"
#include "utils/core/arbitrary.h"

namespace npu {

// Defined in program_round_trip_test.cc.
void npu_arbitrary(testing::Arbitrary& a, Buffer& b);

namespace ir {
namespace {

template <typename... T>
void check_families(std::uint64_t seed, int count) {
  testing::Arbitrary a(seed);
  auto check = [&]<typename R>(R*) {
    EXPECT_TRUE(testing::round_trips<R>(a, count)) << typeid(R).name();
    testing::read_damaged<R>(a, 10 * count);
  };
  (check(static_cast<T*>(nullptr)), ...);
}

TEST(StoredForms, GraphRecordsRoundTrip) {
  check_families<Graph, ClusteredGraph, GraphIr, CompileSummary>(5, 20);
}

}  // namespace
}  // namespace ir
}  // namespace npu
