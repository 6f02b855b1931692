#include "utils/core/error.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>

#include "utils/core/catch_panic.h"
#include "utils/core/checked.h"
#include "utils/core/testing.h"

using npu::testing::panic_message;

namespace npu {
namespace {

Result<int> parse_positive(int v) {
  if (v <= 0) return fail("not positive: {}", v);
  return v;
}

TEST(Error, ResultCarriesMessageAndCauses) {
  EXPECT_EQ(*parse_positive(3), 3);
  auto r = parse_positive(-2);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().display(), "not positive: -2");

  Error e = r.error().context("reading the batch size").context("loading the model");
  EXPECT_EQ(e.display(), "loading the model");
  EXPECT_EQ(e.display_chain(), "loading the model: reading the batch size: not positive: -2");
  EXPECT_EQ(
      e.debug(),
      "loading the model\n\nCaused by:\n    0: reading the batch size\n    1: not positive: -2");
  EXPECT_EQ(Error("a").context("b").debug(), "b\n\nCaused by:\n    a");
  EXPECT_EQ(fmt::format("{}", e), "loading the model");
}

TEST(Error, PanicCarriesExactMessage) {
  try {
    panic("axis({}) not found", 3);
    FAIL();
  } catch (const Panic& p) {
    EXPECT_EQ(p.message(), "axis(3) not found");
  }
  EXPECT_THROW(unwrap(parse_positive(0)), Panic);
  EXPECT_EQ(unwrap(parse_positive(7)), 7);
}

TEST(Checked, OverflowsPanicWithTheirMessages) {
  constexpr auto u64max = std::numeric_limits<uint64_t>::max();
  constexpr auto i64min = std::numeric_limits<int64_t>::min();
  struct Case {
    std::function<void()> op;
    const char* message;
  } cases[] = {
      {[] { checked_add<uint64_t>(u64max, 1); }, "attempt to add with overflow"},
      {[] { checked_add<int32_t>(std::numeric_limits<int32_t>::max(), 1); },
       "attempt to add with overflow"},
      {[] { checked_sub<uint64_t>(0, 1); }, "attempt to subtract with overflow"},
      {[] { checked_mul<int64_t>(i64min, -1); }, "attempt to multiply with overflow"},
      {[] { checked_div<uint32_t>(1, 0); }, "attempt to divide by zero"},
      {[] { checked_div<int64_t>(i64min, -1); }, "attempt to divide with overflow"},
      {[] { checked_rem<uint64_t>(1, 0); },
       "attempt to calculate the remainder with a divisor of zero"},
      {[] { checked_neg<int8_t>(-128); }, "attempt to negate with overflow"},
  };
  for (const auto& c : cases) EXPECT_EQ(panic_message(c.op), c.message);

  EXPECT_EQ(checked_add<uint64_t>(u64max - 1, 1), u64max);
  EXPECT_EQ(checked_mul<int64_t>(-3, 4), -12);
  EXPECT_EQ(try_add<uint8_t>(255, 1), std::nullopt);
  EXPECT_EQ(narrow<uint8_t>(255), 255);
  EXPECT_THROW(narrow<uint8_t>(256), Panic);
  EXPECT_THROW(narrow<uint32_t>(-1), Panic);
}

TEST(CatchPanic, TurnsPanicsIntoReports) {
  EXPECT_EQ(*utils::catch_panic([] { return 7; }), 7);
  EXPECT_TRUE(utils::catch_panic([] {}));
  auto r = utils::catch_panic([]() -> int { panic("axis({}) not found", 3); });
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().display(), "axis(3) not found");
  EXPECT_EQ(utils::catch_panic([] { throw std::runtime_error("x"); }).error().display(),
            "unknown panic!");
  EXPECT_EQ(utils::catch_panic([] { throw 5; }).error().display(), "unknown panic!");
}

}  // namespace
}  // namespace npu
