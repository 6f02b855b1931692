#include "utils/core/index.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <type_traits>
#include <unordered_map>

#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

using npu::testing::panic_message;

namespace npu {
namespace {

struct SlotTag {
  static constexpr std::string_view name = "SlotIndex";
};
struct LaneTag {
  static constexpr std::string_view name = "LaneIndex";
};
using SlotIndex = Index<SlotTag, std::uint64_t>;
using LaneIndex = Index<LaneTag, std::uint8_t>;

// The hand-written wrappers the template stands for: every form must match.
struct HandSlot {
  std::uint64_t value = 0;
  NPU_TUPLE_NAMED(HandSlot, "SlotIndex", value)
};
struct HandLane {
  std::uint8_t value = 0;
  NPU_TUPLE_NAMED(HandLane, "LaneIndex", value)
};

// Kinds do not mix, and integers become indices only when asked to.
static_assert(!std::is_convertible_v<SlotIndex, Index<LaneTag, std::uint64_t>>);
static_assert(!std::is_constructible_v<SlotIndex, Index<LaneTag, std::uint64_t>>);
static_assert(!std::is_convertible_v<std::uint64_t, SlotIndex>);
static_assert(!std::is_convertible_v<SlotIndex, std::uint64_t>);
static_assert(sizeof(LaneIndex) == 1 && std::is_trivially_copyable_v<SlotIndex>);

TEST(Index, FormsMatchTheHandWrittenRecord) {
  for (std::uint64_t v :
       {std::uint64_t{0}, std::uint64_t{3}, std::numeric_limits<std::uint64_t>::max()}) {
    SlotIndex i(v);
    HandSlot h{v};
    EXPECT_EQ(to_debug(i), to_debug(h));
    EXPECT_EQ(to_display(i), std::to_string(v));
    EXPECT_EQ(hash_value(i), hash_value(h));
    EXPECT_EQ(stored::encode(i), stored::encode(h));
    EXPECT_EQ(*stored::decode<SlotIndex>(stored::encode(i)), i);
  }
  EXPECT_EQ(to_debug(SlotIndex(3)), "SlotIndex(3)");
  // A byte index prints as a number, never as a character.
  EXPECT_EQ(to_debug(LaneIndex(65)), "LaneIndex(65)");
  EXPECT_EQ(to_display(LaneIndex(65)), "65");
  EXPECT_EQ(hash_value(LaneIndex(65)), hash_value(HandLane{65}));
  EXPECT_EQ(stored::encode(LaneIndex(255)), std::vector<std::uint8_t>{255});
  EXPECT_EQ(fmt::format("{} at {}", dbg(LaneIndex(2)), disp(SlotIndex(7))), "LaneIndex(2) at 7");
}

TEST(Index, ConversionAndArithmetic) {
  EXPECT_EQ(LaneIndex::try_from(255)->value, 255);
  EXPECT_EQ(LaneIndex::try_from(0)->index(), 0u);
  for (std::int64_t bad : {std::int64_t{256}, std::int64_t{-1}}) {
    EXPECT_EQ(LaneIndex::try_from(bad).error().display(),
              "out of range integral type conversion attempted")
        << bad;
  }
  EXPECT_EQ(SlotIndex::try_from(std::numeric_limits<std::uint64_t>::max())->value,
            std::numeric_limits<std::uint64_t>::max());
  EXPECT_FALSE(SlotIndex::try_from(-1));

  EXPECT_EQ(SlotIndex(5).add(2), SlotIndex(7));
  EXPECT_EQ(SlotIndex(9).index(), 9u);
  EXPECT_EQ(panic_message([] { (void)LaneIndex(250).add(6); }), "attempt to add with overflow");
  EXPECT_EQ(LaneIndex(250).add(5), LaneIndex(255));
}

TEST(Index, OrderAndKeys) {
  EXPECT_LT(SlotIndex(1), SlotIndex(2));
  EXPECT_NE(SlotIndex(1), SlotIndex(2));
  std::set<LaneIndex> lanes{LaneIndex(200), LaneIndex(2), LaneIndex(31)};
  EXPECT_EQ(to_debug(lanes), "{LaneIndex(2), LaneIndex(31), LaneIndex(200)}");

  std::unordered_map<SlotIndex, std::string, Hash> names{{SlotIndex(4), "four"}};
  EXPECT_EQ(names.at(SlotIndex(4)), "four");
  EXPECT_FALSE(names.contains(SlotIndex(5)));
  std::map<SlotIndex, int> m{{SlotIndex(9), 1}, {SlotIndex(0), 2}};
  EXPECT_EQ(to_debug(m), "{SlotIndex(0): 2, SlotIndex(9): 1}");
}

}  // namespace
}  // namespace npu
