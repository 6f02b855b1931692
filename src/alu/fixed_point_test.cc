#include "alu/fixed_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "alu/requantizer.h"
#include "utils/core/testing.h"

using npu::testing::panic_message;

namespace npu::alu {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t k30 = 1 << 30;

TEST(FixedPoint, HighMulAndRoundingShift) {
  EXPECT_EQ(saturating_rounding_doubling_high_mul(k30, k30), 1 << 29);
  EXPECT_EQ(saturating_rounding_doubling_high_mul(1, k30), 1);
  EXPECT_EQ(saturating_rounding_doubling_high_mul(-1, k30), 0);
  EXPECT_EQ(saturating_rounding_doubling_high_mul(kMin, kMin), kMax);

  const std::tuple<std::int32_t, std::uint32_t, std::int32_t> shifts[] = {
      {5, 1, 3},   {-5, 1, -3}, {2, 2, 1},     {-2, 2, -1},    {6, 2, 2},
      {-6, 2, -2}, {-7, 0, -7}, {kMax, 31, 1}, {kMin, 31, -1},
  };
  for (auto [x, e, r] : shifts) EXPECT_EQ(rounding_shift_right(x, e), r) << x << " " << e;
  EXPECT_EQ(panic_message([] { rounding_shift_right(1, 32); }),
            "exponent(32) should be less than bit_len(32)");
  EXPECT_EQ(saturating_left_shift(5, 31), kMax);
  EXPECT_EQ(saturating_left_shift(-5, 31), kMin);
  EXPECT_EQ(saturating_left_shift(1, 30), k30);
}

TEST(FixedPoint, QuantizeMultiplier) {
  using Pair = std::pair<std::int32_t, std::int8_t>;
  EXPECT_EQ(quantize_multiplier(0.0), (Pair{0, 0}));
  EXPECT_EQ(quantize_multiplier(-0.0), (Pair{0, 0}));
  EXPECT_EQ(quantize_multiplier(1.0), (Pair{k30, 1}));
  EXPECT_EQ(quantize_multiplier(0.5), (Pair{k30, 0}));
  EXPECT_EQ(quantize_multiplier(0.75), (Pair{1610612736, 0}));
  EXPECT_EQ(quantize_multiplier(-1.0), (Pair{-k30, 1}));
  EXPECT_EQ(quantize_multiplier(std::nan("")), (Pair{0, 0}));
  EXPECT_EQ(quantize_multiplier(std::ldexp(1.0, -32)), (Pair{k30, -31}));
  EXPECT_EQ(quantize_multiplier(1e-10), (Pair{0, 0}));
  EXPECT_THROW(quantize_multiplier(1e40), Panic);
  EXPECT_EQ(panic_message([] { quantize_multiplier(INFINITY); }),
            "assertion failed: q <= (1 << 31)");
}

TEST(FixedPoint, MultiplyByQuantizedMultiplier) {
  const std::tuple<std::int32_t, std::int8_t, std::int32_t> cases[] = {
      {100, 1, 100},  {100, 0, 50}, {3, -1, 1},     {1, 40, k30},    {1, 63, k30},
      {-1, 63, -k30}, {0, 63, 0},   {kMax, -31, 1}, {kMin, -31, -1},
  };
  for (auto [x, shift, r] : cases) {
    EXPECT_EQ(multiply_by_quantized_multiplier(x, k30, shift), r) << x << " " << int{shift};
  }
  EXPECT_EQ(panic_message([] { multiply_by_quantized_multiplier(1, k30, -32); }),
            "exponent(32) should be less than bit_len(32)");
  EXPECT_EQ(panic_message([] { multiply_by_quantized_multiplier(1, k30, 64); }),
            "attempt to shift left with overflow");
  EXPECT_EQ(panic_message([] { multiply_by_quantized_multiplier(1, k30, -128); }),
            "attempt to negate with overflow");
}

TEST(FixedPoint, LeadingSignBitsAndReciprocal) {
  const std::pair<std::int32_t, int> signs[] = {{0, 31},   {1, 30},       {5, 28},
                                                {k30, 0},  {kMax, 0},     {-1, 31},
                                                {-k30, 1}, {-k30 - 1, 0}, {kMin, 0}};
  for (auto [x, n] : signs) EXPECT_EQ(count_leading_sign_bits(x), n) << x;

  EXPECT_EQ(reciprocal_fixed(0, 31).error().message(), "x should be nonzero");
  EXPECT_EQ(panic_message([] { (void)reciprocal_fixed(kMin, 31); }),
            "attempt to negate with overflow");
  // 1/x ~ r x 2^-31 x 2^-g, read with 31 integer bits.
  for (std::int32_t x : {1, 2, 3, 7, -7, 100, -255, 65536}) {
    auto [r, g] = reciprocal_fixed(x, 31).value();
    double approx = std::ldexp(static_cast<double>(r), -31 - g);
    EXPECT_NEAR(approx * x, 1.0, 1e-8) << x;
  }
}

TEST(Requantizer, Records) {
  AddRequantizer add = AddRequantizer::create(0, 0, 0, 1, 1, 1);
  EXPECT_EQ(add, (AddRequantizer{0, 0, 0, 20, k30, 0, k30, -18}));
  AddRequantizer add2 = AddRequantizer::create(0, 0, 0, 2, 1, 1);
  EXPECT_EQ(add2.rhs_shift, -1);
  EXPECT_EQ(add2.output_shift, -17);
  EXPECT_EQ(add2.add<std::int8_t>(3, 4), 10);
  EXPECT_EQ(add.add<std::int8_t>(3, 4), 7);
  EXPECT_EQ(add.add<std::int8_t>(100, 120), 127);
  AddRequantizer u8 = AddRequantizer::create(128, 128, 128, 1, 1, 1);
  EXPECT_EQ(u8.add<std::uint8_t>(130, 131), 133);
  EXPECT_EQ(u8.add<std::uint8_t>(200, 250), 255);
  EXPECT_EQ(u8.add<std::uint8_t>(0, 0), 0);
  EXPECT_EQ(panic_message([] { AddRequantizer::create(0, 0, 0, 0.5, 1, 1); }),
            "`lhs_scale(0.5)` should be greater than or equal to `rhs_scale(1)`.");

  MulRequantizer mul = MulRequantizer::create(0, 0, 0, 1, 1, 1);
  EXPECT_EQ(mul.multiplier, k30);
  EXPECT_EQ(mul.shift, 1);
  EXPECT_EQ(mul.multiply<std::int8_t>(3, 4), 12);
  EXPECT_EQ(mul.multiply<std::int8_t>(-30, 30), -128);
}

TEST(Requantizer, Divide) {
  DivRequantizer unit = DivRequantizer::create(0, 0, 0, 1, 1, 1);
  EXPECT_EQ(unit.multiplier, k30);
  EXPECT_EQ(unit.shift, 1);
  const std::tuple<std::int8_t, std::int8_t, std::int8_t> s8[] = {
      {12, 4, 3},
      {7, 2, 4},
      {-7, 2, -3},
      {100, -3, -33},
      {5, 0, 127},
      {0, 0, -128},
      {-5, 0, -128},
      // Total shifts beyond 31 bits: the quotient rounded to the nearest code.
      {0, 4, 0},
      {1, 8, 0},
      {3, 4, 1},
      {-3, 4, -1}};
  for (auto [a, b, q] : s8) EXPECT_EQ(unit.divide<std::int8_t>(a, b), q) << int{a} << "/" << int{b};
  EXPECT_EQ(unit.divide<std::uint8_t>(200, 3), 67);
  EXPECT_EQ(unit.divide<std::uint8_t>(5, 0), 255);
  EXPECT_EQ(unit.divide<std::uint8_t>(0, 0), 0);

  DivRequantizer u8 = DivRequantizer::create(128, 128, 128, 1, 1, 1);
  EXPECT_EQ(u8.divide<std::uint8_t>(140, 131), 132);
  EXPECT_EQ(u8.divide<std::uint8_t>(128, 130), 128);
  EXPECT_EQ(u8.divide<std::uint8_t>(128, 132), 128);
  EXPECT_EQ(u8.divide<std::uint8_t>(100, 128), 0);
}

}  // namespace
}  // namespace npu::alu
