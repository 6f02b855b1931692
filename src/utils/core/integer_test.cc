#include "utils/core/integer.h"

#include <gtest/gtest.h>

#include <limits>

#include "utils/core/testing.h"
#include "utils/core/text.h"

using npu::testing::panic_message;

namespace npu::utils {
namespace {

constexpr auto max = std::numeric_limits<std::uint64_t>::max();

// The helpers fold in constant expressions (sizes of fixed tables).
static_assert(div_ceil(7, 2) == 4 && align_up(13, 8) == 16 && next_pow2(5) == 8 && lcm(4, 6) == 12);

TEST(Integer, DivCeil) {
  struct Case {
    std::uint64_t a, b, expected;
  } cases[] = {
      {0, 1, 0},     {1, 1, 1},         {7, 2, 4},     {8, 2, 4},
      {9, 4, 3},     {1, max, 1},       {max, 1, max}, {max, 2, (max >> 1) + 1},
      {max, max, 1}, {max - 1, max, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(div_ceil(c.a, c.b), c.expected) << c.a << " / " << c.b;
  EXPECT_EQ(panic_message([] { div_ceil(3, 0); }), "attempt to divide by zero");
  EXPECT_EQ(panic_message([] { div_ceil(0, 0); }), "attempt to divide by zero");
}

TEST(Integer, AlignUpAndDown) {
  EXPECT_EQ(align_up(0, 8), 0u);
  EXPECT_EQ(align_up(7, 1), 7u);
  EXPECT_EQ(align_up(13, 8), 16u);
  EXPECT_EQ(align_up(16, 8), 16u);
  EXPECT_EQ(panic_message([&] { align_up(max, 2); }), "attempt to add with overflow");
  EXPECT_EQ(panic_message([&] { align_up(max - 1, max); }), "attempt to add with overflow");
  EXPECT_EQ(panic_message([] { align_up(3, 0); }), "assertion failed: alignment != 0");
  // The sum overflows although max is a multiple of 3 (the documented rule).
  EXPECT_EQ(panic_message([&] { align_up(max, 3); }), "attempt to add with overflow");
  EXPECT_EQ(align_up(max, 1), max);

  EXPECT_EQ(align_down(0, 8), 0u);
  EXPECT_EQ(align_down(13, 8), 8u);
  EXPECT_EQ(align_down(16, 8), 16u);
  EXPECT_EQ(align_down(7, 8), 0u);
  EXPECT_EQ(align_down(max, 1ull << 63), 1ull << 63);
  EXPECT_EQ(align_down(max, max), max);
  EXPECT_EQ(panic_message([] { align_down(3, 0); }), "assertion failed: alignment != 0");
}

TEST(Integer, PowersOfTwo) {
  const std::pair<std::uint64_t, std::uint64_t> next_cases[] = {{0, 1},
                                                                {1, 1},
                                                                {2, 2},
                                                                {3, 4},
                                                                {4, 4},
                                                                {5, 8},
                                                                {(1ull << 32) + 1, 1ull << 33},
                                                                {1ull << 63, 1ull << 63}};
  for (auto [x, p] : next_cases) EXPECT_EQ(next_pow2(x), p) << x;
  EXPECT_EQ(panic_message([] { next_pow2((1ull << 63) + 1); }), "attempt to add with overflow");
  EXPECT_EQ(panic_message([&] { next_pow2(max); }), "attempt to add with overflow");

  const std::uint64_t powers[] = {1, 2, 64, 1ull << 63};
  for (std::uint64_t x : powers) EXPECT_TRUE(is_pow2(x)) << x;
  const std::uint64_t others[] = {0, 3, 6, (1ull << 63) + 1, max};
  for (std::uint64_t x : others) EXPECT_FALSE(is_pow2(x)) << x;
}

TEST(Integer, Logarithms) {
  const std::pair<std::uint64_t, std::uint32_t> ceil_cases[] = {
      {0, 0},   {1, 0},   {2, 1},           {3, 2},
      {4, 2},   {5, 3},   {8, 3},           {9, 4},
      {256, 8}, {257, 9}, {1ull << 63, 63}, {std::numeric_limits<std::uint64_t>::max(), 64}};
  for (auto [n, k] : ceil_cases) EXPECT_EQ(ceil_log2(n), k) << n;
  EXPECT_EQ(floor_log2(1), 0u);
  EXPECT_EQ(floor_log2(255), 7u);
  EXPECT_EQ(floor_log2(1ull << 63), 63u);
  EXPECT_EQ(floor_log2(max), 63u);
  EXPECT_EQ(panic_message([] { floor_log2(0); }), "attempt to subtract with overflow");
  EXPECT_EQ(register_index_width(32), 5u);
  EXPECT_EQ(register_index_width(33), 6u);
  EXPECT_EQ(register_index_width(0), 0u);
}

TEST(Integer, GcdAndLcm) {
  struct Case {
    std::uint64_t a, b, gcd;
  } cases[] = {{0, 0, 0},
               {0, 6, 6},
               {6, 0, 6},
               {1, max, 1},
               {12, 18, 6},
               {max, max, max},
               {1ull << 63, 1ull << 40, 1ull << 40}};
  for (const auto& c : cases) {
    EXPECT_EQ(gcd(c.a, c.b), c.gcd) << c.a << ", " << c.b;
    EXPECT_EQ(gcd(c.b, c.a), c.gcd) << c.b << ", " << c.a;
  }

  EXPECT_EQ(lcm(4, 6), 12u);
  EXPECT_EQ(lcm(0, 6), 0u);
  EXPECT_EQ(lcm(max, 1), max);
  EXPECT_EQ(panic_message([] { lcm(0, 0); }), "attempt to divide by zero");
  // The product is formed first: it overflows although the multiple is 2^32.
  EXPECT_EQ(panic_message([] { lcm(1ull << 32, 1ull << 32); }),
            "attempt to multiply with overflow");
}

TEST(Integer, PositionsAndFixedWidths) {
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
