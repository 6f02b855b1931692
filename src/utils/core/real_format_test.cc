#include "utils/core/real_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace npu {
namespace {

TEST(RealFormat, DisplayIsShortestPositional) {
  struct Case {
    double value;
    std::string text;
  } cases[] = {
      {1.0, "1"},
      {0.5, "0.5"},
      {-0.025, "-0.025"},
      {0.0, "0"},
      {-0.0, "-0"},
      {1e20, "100000000000000000000"},
      {1e23, "100000000000000000000000"},
      {-1.7e308, "-17" + std::string(307, '0')},
      {5e-324, "0." + std::string(323, '0') + "5"},
      {123456789012345680000.0, "123456789012345680000"},
      {0.0029411764705882353, "0.0029411764705882353"},
      {1e-7, "0.0000001"},
      {0.1, "0.1"},
      {123456.789, "123456.789"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(real_display(c.value), c.text) << c.text;
  EXPECT_EQ(real_display(0.1f), "0.1");
  EXPECT_EQ(real_display(1e-10f), "0.0000000001");
}

TEST(RealFormat, DebugKeepsFractionAndUsesExponentOutsideRange) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {1.0, "1.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {0.5, "0.5"},
      {0.0001, "0.0001"},
      {1e-5, "1e-5"},
      {2.5e-7, "2.5e-7"},
      {1e16, "1e16"},
      {2.5e20, "2.5e20"},
      {1e15, "1000000000000000.0"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(real_debug(c.value), c.text) << c.text;
  EXPECT_EQ(real_debug(2.0f), "2.0");
  EXPECT_EQ(real_debug(1e-5f), "1e-5");
}

}  // namespace
}  // namespace npu
