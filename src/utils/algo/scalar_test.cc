#include "utils/algo/scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace npu::utils {
namespace {

TEST(Scalar, Sigmoid) {
  EXPECT_EQ(sigmoid(0), 0.5);
  EXPECT_EQ(sigmoid(1000), 1.0);
  EXPECT_EQ(sigmoid(-1000), 0.0);
  EXPECT_EQ(sigmoid(std::numeric_limits<double>::quiet_NaN()), 1.0);
  EXPECT_EQ(sigmoid(-std::numeric_limits<double>::quiet_NaN()), -1.0);
  EXPECT_EQ(silu(1000), 1000.0);
  EXPECT_EQ(silu(0), 0.0);
}

TEST(Scalar, Tanh) {
  EXPECT_EQ(tanh(0), 0.0);
  EXPECT_EQ(tanh(400), 1.0);
  EXPECT_EQ(tanh(std::numeric_limits<double>::infinity()), 1.0);
  EXPECT_EQ(tanh(-400), -1.0);
  EXPECT_EQ(tanh(0.5), (std::exp(1.0) - 1) / (std::exp(1.0) + 1));
}

TEST(Scalar, OtherFunctions) {
  EXPECT_EQ(elu(-1, 1), std::exp(-1.0) - 1);
  EXPECT_EQ(elu(0, 1), 0.0);
  EXPECT_EQ(elu(-2, 0.5f), (std::exp(-2.0) - 1) * 0.5);
  EXPECT_TRUE(std::isnan(elu(std::numeric_limits<double>::quiet_NaN(), 1)));
  EXPECT_EQ(gelu(0), 0.0);
  EXPECT_NEAR(gelu(1), 0.8413447460685429, 2e-16);
  EXPECT_NEAR(gelu32(1.0f), 0.841344746f, 1e-7f);
  EXPECT_EQ(erf32(0.5f), static_cast<float>(std::erf(0.5)));
  EXPECT_EQ(softplus(0), std::log(2.0));
  EXPECT_EQ(softplus(1000), std::numeric_limits<double>::infinity());
  EXPECT_EQ(power(2, 10), 1024.0);
}

}  // namespace
}  // namespace npu::utils
