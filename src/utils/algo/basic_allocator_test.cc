#include "utils/algo/basic_allocator.h"

#include <gtest/gtest.h>

#include <limits>

#include "utils/core/text.h"

namespace npu::utils {
namespace {

struct Sram32 {
  static std::uint64_t alignment() { return 32; }
};
using Address = AlignedNum<Sram32>;

TEST(BasicAllocator, PlacesRequestsOneAfterAnother) {
  BasicAllocator<Address> a{.capacity = 100, .offset = 0, .alignment = 32};
  EXPECT_EQ(a.allocate(10)->count(), 0u);
  EXPECT_EQ(a.offset, 32u);
  EXPECT_EQ(a.allocate(40)->count(), 1u);
  EXPECT_EQ(a.offset, 96u);
  auto full = a.allocate(1);
  ASSERT_FALSE(full);
  EXPECT_EQ(full.error().display(), "Out of memory (requested: 128, capacity: 100)");
  EXPECT_EQ(a.offset, 96u);
  // A zero-size request answers the rounded offset.
  EXPECT_EQ(a.allocate(0)->count(), 3u);
  EXPECT_EQ(a.offset, 96u);
}

TEST(BasicAllocator, EndingExactlyAtCapacityFits) {
  BasicAllocator<Address> a{.capacity = 64, .offset = 0, .alignment = 32};
  EXPECT_TRUE(a.allocate(64));
  EXPECT_EQ(a.offset, 64u);
}

TEST(BasicAllocator, UnconvertibleStartKeepsTheSpace) {
  // An alignment that is not a multiple of the address unit.
  BasicAllocator<Address> a{
      .capacity = std::numeric_limits<std::uint64_t>::max(), .offset = 0, .alignment = 48};
  EXPECT_TRUE(a.allocate(1));
  auto second = a.allocate(1);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().display(), "32 alignment is required.");
  EXPECT_EQ(a.offset, 96u);
}

TEST(BasicAllocator, OverflowStops) {
  BasicAllocator<Address> a{
      .capacity = std::numeric_limits<std::uint64_t>::max(), .offset = 64, .alignment = 32};
  try {
    (void)a.allocate(std::numeric_limits<std::uint64_t>::max() - 40);
    FAIL();
  } catch (const Panic& p) {
    EXPECT_EQ(p.message(), "attempt to add with overflow");
  }
  EXPECT_EQ(to_debug(OutOfMemory{4096, 2048}), "OutOfMemory { requested: 4096, capacity: 2048 }");
}

}  // namespace
}  // namespace npu::utils
