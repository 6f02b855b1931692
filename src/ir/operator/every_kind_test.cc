// Every operator kind: arbitrary operators of each kind write, read back equal
// and write the same bytes again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ir/operator/operator.h"
#include "ir/operator/testing.h"
#include "utils/core/arbitrary.h"

namespace npu::ir {
namespace {

using npu::testing::Arbitrary;

TEST(StoredRobustness, EveryOperatorKindRoundTrips) {
  Arbitrary a(101);
  for (std::size_t kind = 0; kind < kOperatorKindCount; ++kind) {
    for (int i = 0; i < 10; ++i) {
      OperatorOption option = arbitrary_detail::arbitrary_of_kind(a, kind);
      ASSERT_EQ(static_cast<std::size_t>(option.kind()), kind);
      Operator op{"op" + std::to_string(kind), option};
      auto bytes = stored::encode(op);
      ASSERT_EQ(stored::stored_size(op), bytes.size()) << to_debug(op);
      auto back = stored::decode<Operator>(bytes);
      ASSERT_TRUE(back) << back.error().display() << "\n" << to_debug(op);
      ASSERT_EQ(*back, op) << to_debug(op);
      ASSERT_EQ(stored::encode(*back), bytes) << to_debug(op);
    }
  }
}

}  // namespace
}  // namespace npu::ir
