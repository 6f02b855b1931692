// The tensor-unit commands of both generations: arbitrary commands write,
// read back equal and write the same bytes again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ir/tu_ops/sorvan/command.h"
#include "ir/tu_ops/tessaryn/command.h"
#include "ir_common/arbitrary.h"

namespace npu::ir {
namespace {

TEST(StoredRobustness, CommandsRoundTrip) {
  npu::testing::Arbitrary a(102);
  EXPECT_TRUE(npu::testing::round_trips<tu_ops::tessaryn::Command>(a, 100));
  EXPECT_TRUE(npu::testing::round_trips<tu_ops::sorvan::Command>(a, 100));
}

}  // namespace
}  // namespace npu::ir
