// The stored form of operators: arbitrary values write, read back equal and
// write the same bytes again, and damaged stored bytes read as a value or an
// error, never a crash.

#include <gtest/gtest.h>

#include <vector>

#include "ir/operator/operator.h"
#include "ir/operator/testing.h"
#include "utils/core/arbitrary.h"

namespace npu::ir {
namespace {

using npu::testing::Arbitrary;
using npu::testing::read_damaged;
using npu::testing::round_trips;

template <typename T>
void check_family(Arbitrary& a) {
  EXPECT_TRUE(round_trips<T>(a, 300)) << typeid(T).name();
  read_damaged<T>(a, 3000);
}

TEST(StoredForms, OperatorsRoundTrip) {
  Arbitrary a(11);
  check_family<OperatorOption>(a);
  check_family<Operator>(a);
  check_family<std::vector<Operator>>(a);
  check_family<BroadcastType>(a);
  check_family<UsizePair>(a);
}

}  // namespace
}  // namespace npu::ir
