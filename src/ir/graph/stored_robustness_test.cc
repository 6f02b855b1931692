// The stored form of whole IR values: the graph and program containers write,
// read back equal and write the same bytes again; and damaged stored
// operators, graphs and executables read as a value or an error value, never
// a crash, a hang or unbounded memory (the sanitizer runs of the suite check
// the crash part).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ir/graph/graph.h"
#include "ir/graph/low_level_ir.h"
#include "ir/graph/program_description.h"
#include "ir/operator/operator.h"
#include "ir/operator/testing.h"
#include "ir_common/arbitrary.h"

namespace npu::ir {
namespace {

using npu::testing::Arbitrary;
using npu::testing::read_damaged;
using npu::testing::round_trips;

TEST(StoredRobustness, ContainersRoundTrip) {
  Arbitrary a(102);
  EXPECT_TRUE(round_trips<Graph>(a, 30));
  EXPECT_TRUE(round_trips<ClusteredGraph>(a, 30));
  EXPECT_TRUE(round_trips<GraphIr>(a, 30));
  EXPECT_TRUE(round_trips<LowLevelIr>(a, 30));
  EXPECT_TRUE(round_trips<Executable>(a, 30));
}

// 120,000 damaged inputs in all.
TEST(StoredRobustness, DamagedOperatorsGraphsAndExecutablesReadAsValuesOrErrors) {
  Arbitrary a(103);
  read_damaged<std::vector<Operator>>(a, 40'000);
  read_damaged<Graph>(a, 40'000);
  read_damaged<Executable>(a, 40'000);
}

}  // namespace
}  // namespace npu::ir
