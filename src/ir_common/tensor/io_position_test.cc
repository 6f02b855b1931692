#include "ir_common/tensor/io_position.h"

#include <gtest/gtest.h>

#include "utils/core/text.h"

namespace npu {
namespace {

TEST(IoPosition, Text) {
  EXPECT_EQ(to_display(IoPosition{}), "");
  EXPECT_EQ(to_display(IoPosition{2, std::nullopt}), "in#2");
  EXPECT_EQ(to_display(IoPosition{std::nullopt, 0}), "out#0");
  EXPECT_EQ(to_display(IoPosition{1, 3}), "in#1 out#3");
}

TEST(IoPosition, ThousandsSeparators) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {18446744073709551615ull, "18,446,744,073,709,551,615"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(with_thousands_separators(n), text);
}

}  // namespace
}  // namespace npu
