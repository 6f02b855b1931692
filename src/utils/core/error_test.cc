#include "utils/core/error.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

// Steps that pass their failures on with NPU_TRY, each recording that it ran
// to its end.
struct TrySteps {
  std::vector<std::string> done;

  Result<void> check(int v) {
    if (v < 0) return fail(Error("negative").context(fmt::format("checking {}", v)));
    return {};
  }
  Result<int> twice(int v) {
    NPU_TRY(check(v));
    int half = NPU_TRY(parse_positive(v));
    done.push_back("twice");
    return 2 * half;
  }
  Result<void> twice_checked(int v) {
    NPU_TRY(twice(v));
    done.push_back("twice_checked");
    return {};
  }
  Result<std::unique_ptr<int>> boxed(int v) {
    if (v == 0) return fail("empty box");
    return std::make_unique<int>(v);
  }
  Result<int> unboxed(int v) {
    std::unique_ptr<int> box = NPU_TRY(boxed(v));
    return *box + 1;
  }
};

TEST(Error, TryHandsOnTheValueOrReturnsTheErrorUnchanged) {
  TrySteps steps;
  EXPECT_EQ(steps.twice(4), 8);
  EXPECT_TRUE(steps.twice_checked(1));
  EXPECT_EQ(steps.done, (std::vector<std::string>{"twice", "twice", "twice_checked"}));

  // The error comes back as the failed step made it, causes and all, and
  // nothing after the failed step runs.
  steps.done.clear();
  auto chained = steps.twice_checked(-1);
  ASSERT_FALSE(chained);
  EXPECT_EQ(chained.error(), Error("negative").context("checking -1"));
  EXPECT_EQ(chained.error().display_chain(), "checking -1: negative");
  EXPECT_EQ(steps.twice(0).error(), Error("not positive: 0"));
  EXPECT_TRUE(steps.done.empty());

  // A value that can only be moved is moved out.
  EXPECT_EQ(steps.unboxed(5), 6);
  EXPECT_EQ(steps.unboxed(0).error().display(), "empty box");
}

enum class Fault { Busy, Gone };

std::expected<int, Fault> probe(int v) {
  if (v == 1) return std::unexpected(Fault::Busy);
  if (v == 2) return std::unexpected(Fault::Gone);
  return v * 10;
}

std::expected<void, Fault> probe_both(int a, int b, int& sum) {
  sum = NPU_TRY(probe(a));
  sum += NPU_TRY(probe(b));
  return {};
}

TEST(Error, TryPassesATypedErrorOn) {
  int sum = 0;
  EXPECT_TRUE(probe_both(3, 4, sum));
  EXPECT_EQ(sum, 70);
  sum = 0;
  EXPECT_EQ(probe_both(3, 2, sum), std::unexpected(Fault::Gone));
  EXPECT_EQ(sum, 30);
  EXPECT_EQ(probe_both(1, 2, sum), std::unexpected(Fault::Busy));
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
