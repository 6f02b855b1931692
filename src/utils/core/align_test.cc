#include "utils/core/align.h"

#include <gtest/gtest.h>

#include <limits>

#include "utils/core/stored.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

using npu::testing::panic_message;

namespace npu::utils {
namespace {

// A kind whose unit the test sets, standing in for a configuration field.
struct TestAligned {
  static inline std::uint64_t unit = 32;
  static std::uint64_t alignment() { return unit; }
};
using Num = AlignedNum<TestAligned>;

TEST(Align, AlignUp) {
  EXPECT_EQ(align_up(0, 8), 0u);
  EXPECT_EQ(align_up(7, 1), 7u);
  EXPECT_EQ(align_up(13, 8), 16u);
  EXPECT_EQ(align_up(16, 8), 16u);
  constexpr auto max = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(panic_message([&] { align_up(max, 2); }), "attempt to add with overflow");
  EXPECT_EQ(panic_message([&] { align_up(max - 1, max); }), "attempt to add with overflow");
  EXPECT_EQ(panic_message([] { align_up(3, 0); }), "assertion failed: alignment != 0");
}

TEST(Align, Logarithms) {
  const std::pair<std::uint64_t, std::uint32_t> ceil_cases[] = {
      {0, 0},   {1, 0},   {2, 1},           {3, 2},
      {4, 2},   {5, 3},   {8, 3},           {9, 4},
      {256, 8}, {257, 9}, {1ull << 63, 63}, {std::numeric_limits<std::uint64_t>::max(), 64}};
  for (auto [n, k] : ceil_cases) EXPECT_EQ(ceil_log2(n), k) << n;
  EXPECT_EQ(floor_log2(1), 0u);
  EXPECT_EQ(floor_log2(255), 7u);
  EXPECT_EQ(floor_log2(1ull << 63), 63u);
  EXPECT_EQ(panic_message([] { floor_log2(0); }), "attempt to subtract with overflow");
  EXPECT_EQ(register_index_width(32), 5u);
  EXPECT_EQ(register_index_width(33), 6u);
  EXPECT_EQ(register_index_width(0), 0u);
}

TEST(Align, AlignedDivAndMul) {
  TestAligned::unit = 32;
  EXPECT_EQ(align::aligned_div<TestAligned>(0)->count(), 0u);
  EXPECT_EQ(align::aligned_div<TestAligned>(96)->count(), 3u);
  EXPECT_EQ(align::aligned_div<TestAligned>(32ull * 0x3fffffff)->count(), 0x3fffffffu);

  auto misaligned = align::aligned_div<TestAligned>(100);
  ASSERT_FALSE(misaligned);
  EXPECT_EQ(misaligned.error(), AlignError::new_alignment(32));
  EXPECT_EQ(misaligned.error().display(), "32 alignment is required.");
  EXPECT_EQ(to_debug(misaligned.error()), "AlignmentError { required: 32 }");

  auto too_large = align::aligned_div<TestAligned>(32ull * 0x40000000);
  ASSERT_FALSE(too_large);
  EXPECT_EQ(too_large.error().display(), "TryFromError");
  // The remainder is tested before the range.
  EXPECT_EQ(align::aligned_div<TestAligned>(32ull * 0x40000000 + 1).error(),
            AlignError::new_alignment(32));

  for (std::uint64_t v : {0ull, 32ull, 4096ull, 32ull * 0x3fffffff}) {
    auto n = align::aligned_div<TestAligned>(v);
    ASSERT_TRUE(n);
    EXPECT_EQ(align::aligned_mul(*n), v);
  }

  TestAligned::unit = 0;
  EXPECT_EQ(panic_message([] { (void)align::aligned_div<TestAligned>(64); }),
            "attempt to calculate the remainder with a divisor of zero");
  TestAligned::unit = 32;
}

TEST(Align, ByteValueConversions) {
  TestAligned::unit = 32;
  Num n{UInt30(5)};
  EXPECT_EQ(*align::aligned_mul_to_u32(n), 160u);
  EXPECT_EQ(*align::aligned_mul_to_i64(n), 160);
  Num big{UInt30(UInt30::kMax)};
  TestAligned::unit = 8;
  EXPECT_EQ(panic_message([&] { (void)align::aligned_mul_to_u32(big); }),
            "called `Result::unwrap()` on an `Err` value: TryFromIntError(())");
  TestAligned::unit = 1ull << 40;
  EXPECT_EQ(panic_message([&] { (void)align::aligned_mul(big); }),
            "attempt to multiply with overflow");
  TestAligned::unit = 32;
}

TEST(Align, TextForms) {
  TestAligned::unit = 8;
  EXPECT_EQ(to_debug(Num{UInt30(0)}), "AlignedNum(alignment: 8, inner: UInt30(0))\n");
  TestAligned::unit = 32;
  EXPECT_EQ(fmt::format("{}", dbg(Num{UInt30(5)})),
            "AlignedNum(alignment: 32, inner: UInt30(5))\n");
  EXPECT_EQ(to_display(Num{UInt30(3)}), "96");
  // Stored as the count alone.
  EXPECT_EQ(stored::encode(Num{UInt30(3)}), (std::vector<std::uint8_t>{3, 0, 0, 0}));
}

TEST(Align, AlignErrorTexts) {
  EXPECT_EQ(AlignError{AlignError::OutOfRange{"7"}}.display(), "7 is out of range.");
  EXPECT_EQ(AlignError{AlignError::ApplyError{}}.display(), "interal application failed.");
  EXPECT_EQ(to_debug(AlignError{AlignError::OutOfRange{"7"}}), "OutOfRange { value: \"7\" }");
  EXPECT_EQ(to_debug(AlignError{AlignError::TryFromError{}}), "TryFromError");
  EXPECT_EQ(AlignError::new_alignment(16).to_error().display(), "16 alignment is required.");
}

TEST(Align, UnitCountsAndPadding) {
  EXPECT_EQ(align::aligned_div(96, 32)->get(), 3u);
  EXPECT_EQ(align::aligned_div_ceil(97, 32)->get(), 4u);
  EXPECT_EQ(align::aligned_div_ceil(0, 32)->get(), 0u);
  EXPECT_EQ(align::aligned_div_ceil(1ull << 31, 1).error().display(), "TryFromError");
  std::vector<std::uint8_t> bytes{1, 2, 3};
  align::pad_to_unit(bytes, 4);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3, 0}));
  align::pad_to_unit(bytes, 4);
  EXPECT_EQ(bytes.size(), 4u);
}

TEST(Integer, Helpers) {
  EXPECT_EQ(lcm(4, 6), 12u);
  EXPECT_EQ(lcm(0, 6), 0u);
  EXPECT_EQ(panic_message([] { lcm(0, 0); }), "attempt to divide by zero");
  EXPECT_EQ(panic_message([] { lcm(1ull << 32, 1ull << 32); }),
            "attempt to multiply with overflow");

  EXPECT_EQ(*normalize_index(-1, 4), 3);
  EXPECT_EQ(*normalize_index(-4, 4), 0);
  EXPECT_EQ(*normalize_index(3, 4), 3);
  EXPECT_EQ(normalize_index(4, 4).error().display(), "index 4 is out of range 4");
  EXPECT_EQ(normalize_index(-5, 4).error().display(), "index -5 is out of range 4");
  EXPECT_EQ(normalize_index(0, 0).error().display(), "index 0 is out of range 0");

  using Bounds = std::pair<std::int64_t, std::int64_t>;
  EXPECT_EQ(resolve_slice_bounds(std::nullopt, std::nullopt, 5), Bounds(0, 5));
  EXPECT_EQ(resolve_slice_bounds(-2, std::nullopt, 5), Bounds(3, 5));
  EXPECT_EQ(resolve_slice_bounds(4, 2, 5), Bounds(0, 0));
  EXPECT_EQ(resolve_slice_bounds(-9, 9, 5), Bounds(0, 5));

  EXPECT_EQ(*to_u16(65535), 65535);
  EXPECT_FALSE(to_u16(65536));
  EXPECT_EQ(*to_u20((1u << 20) - 1), (1u << 20) - 1);
  EXPECT_FALSE(to_u20(1u << 20));
  EXPECT_EQ(to_u30(1u << 30).error(), ConvertError{});
  EXPECT_EQ(to_display(ConvertError{}), "bitwise_type::ConvertError");
  EXPECT_EQ(to_debug(ConvertError{}), "ConvertError");
}

}  // namespace
}  // namespace npu::utils
