#include "ir/graph/execution_context.h"

#include <gtest/gtest.h>

#include "ir/tu_ops/tessaryn/axis_info.h"
#include "ir_common/stored_testing.h"
#include "utils/core/arbitrary.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

namespace npu::ir {
namespace {

using testing::expect_stored;
using testing::hex;

TEST(ExecutionContext, StoredForm) {
  expect_stored(ExecutionContext{ExecutionContext::Main{true}}, hex("00 00 00 00 01"));
  expect_stored(ExecutionContext{ExecutionContext::Main{false}}, hex("00 00 00 00 00"));
  expect_stored(ExecutionContext{ExecutionContext::Sub{}}, hex("01 00 00 00"));
  EXPECT_ERROR(stored::decode<ExecutionContext>(hex("00 00 00 00 02")),
               "invalid u8 while decoding bool, expected 0 or 1, found 2");
  EXPECT_ERROR(stored::decode<ExecutionContext>(hex("02 00 00 00")),
               "invalid value: integer `2`, expected variant index 0 <= i < 2");

  expect_stored(ExecutionContextId{ExecutionContextId::Random{}}, hex("00 00 00 00"));
  expect_stored(ExecutionContextId{ExecutionContextId::Id{7}},
                hex("01 00 00 00 07 00 00 00 00 00 00 00"));
  EXPECT_ERROR(stored::decode<ExecutionContextId>(hex("02 00 00 00")),
               "invalid value: integer `2`, expected variant index 0 <= i < 2");

  EXPECT_EQ(to_debug(ExecutionContext{ExecutionContext::Main{true}}),
            "Main { dual_channel: true }");
  EXPECT_EQ(to_debug(ExecutionContextId{ExecutionContextId::Id{7}}), "Id(7)");
}

TEST(StoredForms, ContextsAndCommitAxesRoundTrip) {
  testing::Arbitrary a(7);
  EXPECT_TRUE(testing::round_trips<ExecutionContext>(a, 20));
  EXPECT_TRUE(testing::round_trips<ExecutionContextId>(a, 20));
  EXPECT_TRUE(testing::round_trips<tu_ops::tessaryn::AxisInfo>(a, 20));
  testing::read_damaged<ExecutionContext>(a, 200);
  testing::read_damaged<ExecutionContextId>(a, 200);
  testing::read_damaged<tu_ops::tessaryn::AxisInfo>(a, 200);
}

}  // namespace
}  // namespace npu::ir
