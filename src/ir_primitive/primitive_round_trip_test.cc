// Seeded stored-form checks of the primitive operator records: arbitrary
// values write, read back equal and write the same bytes again; damaged bytes
// read as a value or an error, never a crash or a stop.

#include <gtest/gtest.h>

#include "ir_primitive/primitive_operator.h"
#include "utils/core/arbitrary.h"

namespace npu::prim {
namespace {

using testing::Arbitrary;

TEST(PrimitiveRoundTripTest, ArbitraryValues) {
  Arbitrary a(21);
  EXPECT_TRUE(testing::round_trips<PrimitiveOperator>(a, 500));
}

TEST(PrimitiveRoundTripTest, DamagedInput) {
  Arbitrary a(22);
  testing::read_damaged<PrimitiveOperator>(a, 3000);
}

}  // namespace
}  // namespace npu::prim
