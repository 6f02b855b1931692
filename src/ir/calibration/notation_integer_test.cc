#include "ir/calibration/notation_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "utils/core/testing.h"

namespace npu::ir {
namespace {

TEST(NotationInteger, Reads) {
  struct Case {
    std::string text;
    std::int64_t value;
  };
  std::vector<Case> cases = {
      {"0x1F", 31},    {"0x1f", 31}, {"0b1010", 10},
      {"1_000", 1000}, {"0o17", 15}, {"0", 0},
      {"-42", -42},    {"9_", 9},    {"-9223372036854775808", INT64_MIN},
  };
  for (const Case& c : cases) {
    auto v = parse_notation_integer<std::int64_t>(c.text);
    ASSERT_TRUE(v) << c.text << ": " << v.error().display();
    EXPECT_EQ(*v, c.value) << c.text;
  }
  EXPECT_EQ(parse_notation_integer<std::uint64_t>("0xFFFF_FFFF_FFFF_FFFF").value(), UINT64_MAX);
}

TEST(NotationInteger, Errors) {
  struct Case {
    std::string text;
    std::string message;
  };
  std::vector<Case> cases = {
      {"12g", "Non-hex digit found"},
      {"1.5", "Non-hex digit found"},
      {"0b102", "Expected integer"},
      {"12a", "Expected integer"},
      {"0x", "Expected integer"},
      {"", "Expected integer"},
      {"_1", "Number cannot begin with an underscore"},
      {"0x_1", "Number cannot begin with an underscore"},
      {"2147483648", "Integer is out of bounds"},
      {"-2147483649", "Integer is out of bounds"},
      {"0x1_0000_0000_0000_0000", "Integer is out of bounds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_ERROR(parse_notation_integer<std::int32_t>(c.text), c.message);
  }
  EXPECT_ERROR(parse_notation_integer<std::uint32_t>("-1"), "Integer is out of bounds");
  EXPECT_EQ(parse_notation_integer<std::int32_t>("-2147483648").value(), INT32_MIN);
}

}  // namespace
}  // namespace npu::ir
