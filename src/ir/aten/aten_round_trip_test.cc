// Seeded stored-form checks of the ATen operator records: arbitrary values
// write, read back equal and write the same bytes again; damaged bytes read
// as a value or an error, never a crash or a stop.

#include <gtest/gtest.h>

#include "ir/aten/testing.h"

namespace npu::ir::aten {
namespace {

using testing::Arbitrary;

TEST(AtenRoundTripTest, ArbitraryValues) {
  Arbitrary a(11);
  EXPECT_TRUE(testing::round_trips<AtenOperator>(a, 2000));
  EXPECT_TRUE(testing::round_trips<Scalar>(a, 50));
  EXPECT_TRUE(testing::round_trips<TensorOptions>(a, 50));
}

TEST(AtenRoundTripTest, DamagedInput) {
  Arbitrary a(12);
  testing::read_damaged<AtenOperator>(a, 5000);
}

}  // namespace
}  // namespace npu::ir::aten
