#include "utils/algo/array/ein_op.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "utils/core/checked.h"

namespace npu::utils {
namespace {

using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

TEST(EinOpContract, FoldsTrailingAxes) {
  auto x = NdArray<float>::from_elements({3}, {1, 2, 3});
  auto y = NdArray<float>::from_elements({3}, {4, 5, 6});
  auto add = [](float acc, float v) { return acc + v; };
  auto mul = [](float acc, float v) { return acc * v; };
  EXPECT_THAT(ein_op_contract(x.view(), y.view(), add, 1, 0.0f), ElementsAre(32.0f));
  EXPECT_THAT(ein_op_contract(x.view(), y.view(), mul, 1, 1.0f), ElementsAre(720.0f));
  // r = 0: every output is g(e, x * y); -0.0 + 0.0 is +0.0.
  auto n = NdArray<float>::from_elements({1}, {-1.0f});
  auto z = NdArray<float>::from_elements({1}, {0.0f});
  auto r0 = ein_op_contract(n.view(), z.view(), add, 0, 0.0f);
  ASSERT_EQ(r0.size(), 1u);
  EXPECT_FALSE(std::signbit(r0[0]));
  // The maximum with NaN products.
  auto nan = NdArray<float>::from_elements({2}, {std::nanf(""), 1.0f});
  auto ones = NdArray<float>::filled({2}, 1.0f);
  auto max = [](float acc, float v) {
    return std::isnan(acc) || std::isnan(v) ? NAN : std::max(acc, v);
  };
  EXPECT_TRUE(std::isnan(ein_op_contract(nan.view(), ones.view(), max, 1,
                                         -std::numeric_limits<float>::infinity())[0]));
  // Rank 3 with two reduced axes keeps the first axis.
  auto cube = NdArray<float>::filled({4, 2, 3}, 1.0f);
  EXPECT_THAT(ein_op_contract(cube.view(), cube.view(), add, 2, 0.0f), ElementsAre(6, 6, 6, 6));
  EXPECT_THAT([&] { ein_op_contract(x.view(), y.view(), add, 2, 0.0f); },
              ThrowsMessage<Panic>(StrEq("attempt to subtract with overflow")));
  // 32-bit integers: overflowing sums and products stop.
  auto big = NdArray<std::int32_t>::from_elements({2}, {2147483647, 1});
  auto unit = NdArray<std::int32_t>::filled({2}, 1);
  auto iadd = [](std::int32_t acc, std::int32_t v) { return checked_add(acc, v); };
  EXPECT_THAT([&] { ein_op_contract(big.view(), unit.view(), iadd, 1, 0); },
              ThrowsMessage<Panic>(StrEq("attempt to add with overflow")));
  EXPECT_THAT([&] { ein_op_contract(big.view(), big.view(), iadd, 1, 0); },
              ThrowsMessage<Panic>(StrEq("attempt to multiply with overflow")));
}

}  // namespace
}  // namespace npu::utils
