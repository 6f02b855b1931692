#include "utils/present/human_text.h"

#include <gtest/gtest.h>

#include <string>

namespace npu::utils {
namespace {

TEST(HumanText, OrdinalAndByteSize) {
  EXPECT_EQ(ordinal(1), "1st");
  EXPECT_EQ(ordinal(2), "2nd");
  EXPECT_EQ(ordinal(3), "3rd");
  for (std::uint64_t n : {0, 4, 11, 13, 21, 22, 23})
    EXPECT_EQ(ordinal(n), std::to_string(n) + "th");

  EXPECT_EQ(byte_size(0), "0 bytes");
  EXPECT_EQ(byte_size(1023), "1023 bytes");
  EXPECT_EQ(byte_size(1024), "1.00 KiB (1024 bytes)");
  EXPECT_EQ(byte_size(1536), "1.50 KiB (1536 bytes)");
  EXPECT_EQ(byte_size(1048576), "1.00 MiB (1048576 bytes)");
  EXPECT_EQ(byte_size(3ull << 30), "3.00 GiB (3221225472 bytes)");
  EXPECT_EQ(byte_size(5ull << 40), "5.00 TiB (5497558138880 bytes)");
}

}  // namespace
}  // namespace npu::utils
