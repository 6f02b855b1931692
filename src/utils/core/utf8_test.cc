#include "utils/core/utf8.h"

#include <gtest/gtest.h>

namespace npu {
namespace {

TEST(Utf8, ChecksLikeTheStandardDecoder) {
  struct Case {
    std::string bytes;
    std::optional<Utf8Error> error;
  } cases[] = {
      {"", std::nullopt},
      {"plain", std::nullopt},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", std::nullopt},
      {"a\x80", Utf8Error{1, 1}},
      {"\xC0\x80", Utf8Error{0, 1}},             // overlong
      {"\xED\xA0\x80", Utf8Error{0, 1}},         // surrogate
      {"\xE2\x82", Utf8Error{0, std::nullopt}},  // cut short
      {"\xE2\x82x", Utf8Error{0, 2}},
      {"\xF0\x9F\x98x", Utf8Error{0, 3}},
      {"\xF5\x80", Utf8Error{0, 1}},
  };
  for (const auto& c : cases) {
    auto err = check_utf8(c.bytes);
    ASSERT_EQ(err.has_value(), c.error.has_value()) << c.bytes;
    if (err) {
      EXPECT_EQ(err->valid_up_to, c.error->valid_up_to);
      EXPECT_EQ(err->error_len, c.error->error_len);
    }
  }
}

TEST(Utf8, LossyReplacesEachInvalidSequence) {
  EXPECT_EQ(utf8_lossy("ok"), "ok");
  EXPECT_EQ(utf8_lossy("a\x80"
                       "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(utf8_lossy("\xE2\x82x\xE2"), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

}  // namespace
}  // namespace npu
