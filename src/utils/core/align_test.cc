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

}  // namespace
}  // namespace npu::utils
