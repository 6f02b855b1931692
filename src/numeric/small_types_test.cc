// The 4-bit, 8-bit float and 16-bit float types: bit layouts, conversions and
// text forms.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "numeric/float8.h"
#include "numeric/half.h"
#include "numeric/int4.h"
#include "utils/core/error.h"
#include "utils/core/text.h"

namespace npu {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

std::uint32_t bits_of(float f) {
  return std::bit_cast<std::uint32_t>(f);
}

TEST(Int4, ClampsAndSignExtends) {
  EXPECT_EQ(i4(9).to_i32(), 7);
  EXPECT_EQ(i4(-9).to_i32(), -8);
  EXPECT_EQ(i4(-8).bits(), 0xF8);
  EXPECT_EQ(i4(-1).bits(), 0xFF);
  EXPECT_EQ(i4::from_nibble(0x0F).to_i32(), -1);
  EXPECT_EQ(i4::from_nibble(0xF7).to_i32(), 7);  // only bits 0-3 count
  EXPECT_EQ(i4(-3).to_f64(), -3.0);
}

TEST(Int4, BitIndex) {
  i4 v(-8);  // pattern 1000
  EXPECT_FALSE(v.bit(0));
  EXPECT_TRUE(v.bit(3));
  try {
    (void)v.bit(4);
    FAIL();
  } catch (const Panic& p) {
    EXPECT_EQ(p.message(), "invalid bit index");
  }
}

TEST(Int4, DoubleInt4Halves) {
  di4 d(0x9F);
  EXPECT_EQ(d.lo().to_i32(), -1);
  EXPECT_EQ(d.hi().to_i32(), -7);
  EXPECT_EQ(to_display(d), "-1/-7");
  EXPECT_EQ(fmt::format("{:>10}", d), "-1/-7");  // width ignored
  EXPECT_EQ(to_display(i4(-8)), "-8");
  EXPECT_EQ(di4::min_value().bits, 0x88);
  EXPECT_EQ(di4::splat(-3).bits, 0xDD);
  EXPECT_EQ(di4::splat(9).bits, 0x77);

  di4 e(0x5A);
  e.set_lo(i4(-1));
  EXPECT_EQ(e.bits, 0x5F);
  e.set_hi(i4(-8));
  EXPECT_EQ(e.bits, 0x8F);
}

// ---- 8-bit floats ----------------------------------------------------------

TEST(Float8, DecodeExtremesAndSpecials) {
  EXPECT_EQ(f8_e4::from_bits(0x7E).to_f32(), 448.0f);
  EXPECT_EQ(f8_e4::from_bits(0xFE).to_f32(), -448.0f);
  EXPECT_EQ(f8_e4::from_bits(0x78).to_f32(), 256.0f);
  EXPECT_EQ(f8_e4::from_bits(0x01).to_f32(), 0.001953125f);
  EXPECT_EQ(bits_of(f8_e4::from_bits(0x80).to_f32()), 0x80000000u);
  EXPECT_EQ(bits_of(f8_e4::from_bits(0x7F).to_f32()), 0x7FC00000u);
  EXPECT_EQ(bits_of(f8_e4::from_bits(0xFF).to_f32()), 0x7FC00000u);

  EXPECT_EQ(f8_e5::from_bits(0x7B).to_f32(), 57344.0f);
  EXPECT_EQ(f8_e5::from_bits(0xFB).to_f32(), -57344.0f);
  EXPECT_EQ(f8_e5::from_bits(0x01).to_f32(), 1.52587890625e-05f);
  EXPECT_EQ(f8_e5::from_bits(0x7C).to_f32(), kInf);
  EXPECT_EQ(f8_e5::from_bits(0xFC).to_f32(), -kInf);
  EXPECT_EQ(bits_of(f8_e5::from_bits(0xFD).to_f32()), 0x7FC00000u);
  EXPECT_EQ(f8_e5::from_bits(0x7B).to_f64(), 57344.0);
}

// Every finite code decodes to a value that encodes back to the same code
// (except -0 and +0, which are both kept).
TEST(Float8, EveryFiniteCodeRoundTrips) {
  for (int c = 0; c < 256; ++c) {
    auto e4 = f8_e4::from_bits(static_cast<std::uint8_t>(c));
    if (!std::isnan(e4.to_f32())) {
      EXPECT_EQ(f8_e4::from_f32(e4.to_f32()).bits, c) << c;
    }
    auto e5 = f8_e5::from_bits(static_cast<std::uint8_t>(c));
    if (!std::isnan(e5.to_f32())) {
      EXPECT_EQ(f8_e5::from_f32(e5.to_f32()).bits, c) << c;
    }
  }
}

struct Encode {
  float value;
  std::uint8_t code;
};

TEST(Float8, E5Encoding) {
  const float sub = std::ldexp(1.0f, -16);
  const Encode cases[] = {
      {57344.0f, 0x7B},   {61439.0f, 0x7B},   {61440.0f, 0x7C},  // the tie above goes to infinity
      {1e9f, 0x7C},       {-1e9f, 0xFC},      {kInf, 0x7C},       {-kInf, 0xFC},
      {-0.0f, 0x80},      {0.0f, 0x00},       {1.5f * sub, 0x02},  // ties to even
      {0.5f * sub, 0x00}, {2.5f * sub, 0x02}, {3.5f * sub, 0x04}, {0.75f * sub, 0x01},
      {1.0f, 0x3C},       {1.125f, 0x3C},  // tie below: even
      {1.375f, 0x3E},     {-kNan, 0x7E},      {kNan, 0x7E},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f8_e5::from_f32(c.value).bits, c.code) << c.value;
  }
}

TEST(Float8, E4Encoding) {
  const float sub = std::ldexp(1.0f, -9);
  const Encode cases[] = {
      {448.0f, 0x7E},     {464.0f, 0x7E},      {1e9f, 0x7E},       {kInf, 0x7E},
      {-kInf, 0xFE},      {kNan, 0x7F},        {-kNan, 0x7F},      {std::ldexp(1.0f, -10), 0x00},
      {1.5f * sub, 0x02}, {0.75f * sub, 0x01}, {2.5f * sub, 0x02}, {7.5f * sub, 0x08},
      {1.0f, 0x38},       {1.0625f, 0x38},     {1.1875f, 0x3A},    {-0.0f, 0x80},
      {416.0f, 0x7D},     {432.0f, 0x7E},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f8_e4::from_f32(c.value).bits, c.code) << c.value;
  }
}

// A double just above a tie of the 8-bit grid that becomes the tie itself as
// a single goes to the even code: two roundings, as the device converts.
TEST(Float8, FromF64RoundsThroughSingle) {
  double tie = 1.125;  // between 1.0 (0x3C) and 1.25 (0x3D) in E5M2
  double above = tie + std::ldexp(1.0, -40);
  EXPECT_EQ(static_cast<float>(above), 1.125f);
  EXPECT_EQ(f8_e5::from_f64(above).bits, 0x3C);
  EXPECT_EQ(f8_e5::from_f32(static_cast<float>(tie + std::ldexp(1.0, -20))).bits, 0x3D);
  EXPECT_EQ(f8_e5::from_f64(1e300).bits, 0x7C);
  EXPECT_EQ(f8_e4::from_f64(-1e300).bits, 0xFE);
}

TEST(Float8, EqualityAndText) {
  EXPECT_EQ(f8_e4::from_bits(0x00), f8_e4::from_bits(0x80));
  EXPECT_NE(f8_e4::from_bits(0x7F), f8_e4::from_bits(0x7F));
  EXPECT_EQ(to_display(f8_e4::from_bits(0x7E)), "448");
  EXPECT_EQ(to_display(f8_e5::from_bits(0x01)), "0.000015258789");
  EXPECT_EQ(fmt::format("{}", f8_e4::from_bits(0x3A)), "1.25");
  EXPECT_EQ(fmt::format("{:.3}", f8_e4::from_bits(0x3A)), "1.250");
  EXPECT_EQ(fmt::format("{:8.1}", f8_e4::from_bits(0xBA)), "    -1.2");
  EXPECT_EQ(fmt::format("{:*<6}", f8_e5::from_bits(0x7C)), "inf***");
  EXPECT_EQ(fmt::format("{}", f8_e5::from_bits(0x7F)), "NaN");
}

// ---- 16-bit floats ---------------------------------------------------------

struct Narrow {
  float value;
  std::uint16_t bits;
};

TEST(Half, FromF32RoundsToNearestEven) {
  const Narrow cases[] = {
      {1.0f, 0x3C00},
      {1.0f + std::ldexp(1.0f, -11), 0x3C00},                          // tie, even below
      {1.0f + 3 * std::ldexp(1.0f, -11), 0x3C02},                      // tie, odd below
      {1.0f + std::ldexp(1.0f, -11) + std::ldexp(1.0f, -20), 0x3C01},  // above the tie
      {65504.0f, 0x7BFF},
      {65519.0f, 0x7BFF},
      {65520.0f, 0x7C00},  // the tie above the largest finite value
      {-1e9f, 0xFC00},
      {std::ldexp(1.0f, -24), 0x0001},
      {std::ldexp(1.0f, -25), 0x0000},  // tie to even zero
      {std::ldexp(1.5f, -25), 0x0001},
      {std::ldexp(3.0f, -25), 0x0002},  // 1.5 x 2^-24: tie, odd below
      {-0.0f, 0x8000},
      {1e-30f, 0x0000},
      {kInf, 0x7C00},
  };
  for (const auto& c : cases) EXPECT_EQ(f16::from_f32(c.value).bits, c.bits) << c.value;
  EXPECT_EQ(f16::from_f32(std::bit_cast<float>(0xFF812345u)).bits, 0xFE09);  // NaN: quiet, payload
}

TEST(Half, WidensExactly) {
  EXPECT_EQ(f16::from_bits(0x0001).to_f32(), std::ldexp(1.0f, -24));
  EXPECT_EQ(f16::from_bits(0x03FF).to_f32(), 1023 * std::ldexp(1.0f, -24));
  EXPECT_EQ(f16::from_bits(0x7BFF).to_f32(), 65504.0f);
  EXPECT_EQ(f16::from_bits(0xC000).to_f32(), -2.0f);
  EXPECT_EQ(bits_of(f16::from_bits(0x8000).to_f32()), 0x80000000u);
  EXPECT_EQ(f16::from_bits(0xFC00).to_f32(), -kInf);
  EXPECT_EQ(bits_of(f16::from_bits(0x7C01).to_f32()), 0x7FC02000u);
  for (std::uint32_t b = 0; b < 0x10000; ++b) {
    auto h = f16::from_bits(static_cast<std::uint16_t>(b));
    if ((b & 0x7FFF) > 0x7C00) continue;
    ASSERT_EQ(f16::from_f32(h.to_f32()).bits, b);
    ASSERT_EQ(f16::from_f64(h.to_f64()).bits, b);
  }
}

// A double narrowed directly is rounded once: a value just above a tie of the
// half grid rounds up, although as a single it would become the tie itself.
TEST(Half, FromF64RoundsOnce) {
  double above_tie = 1.0 + std::ldexp(1.0, -11) + std::ldexp(1.0, -40);
  EXPECT_EQ(static_cast<float>(above_tie), 1.0f + std::ldexp(1.0f, -11));
  EXPECT_EQ(f16::from_f64(above_tie).bits, 0x3C01);
  EXPECT_EQ(f16::from_f64(1.0 + std::ldexp(1.0, -11)).bits, 0x3C00);
  EXPECT_EQ(f16::from_f64(65519.99).bits, 0x7BFF);
  EXPECT_EQ(f16::from_f64(1e300).bits, 0x7C00);
  EXPECT_EQ(f16::from_f64(-std::ldexp(1.0, -25) - std::ldexp(1.0, -60)).bits, 0x8001);
  EXPECT_TRUE(std::isnan(f16::from_f64(std::nan("")).to_f32()));
}

// Against a reference that picks the nearest of the neighbouring 16-bit
// values by exact double arithmetic (ties to the even bit pattern).
template <typename H>
std::uint16_t nearest_reference(double x) {
  std::uint16_t guess = H::from_f32(static_cast<float>(x)).bits;
  std::uint16_t best = guess;
  double best_distance = std::fabs(H::from_bits(guess).to_f64() - x);
  for (int delta : {-1, 1}) {
    auto candidate = static_cast<std::uint16_t>(guess + delta);
    if ((candidate & 0x8000) != (guess & 0x8000)) continue;
    double v = H::from_bits(candidate).to_f64();
    if (std::isnan(v)) continue;
    double distance = std::fabs(v - x);
    if (distance < best_distance || (distance == best_distance && (candidate & 1) == 0)) {
      best = candidate;
      best_distance = distance;
    }
  }
  return best;
}

TEST(Half, FromF64MatchesTheNearestValue) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-30, 14);  // overflow has its own cases
  for (int i = 0; i < 200000; ++i) {
    double x = std::ldexp(mantissa(rng), exponent(rng)) * (i % 2 ? -1 : 1);
    ASSERT_EQ(f16::from_f64(x).bits, nearest_reference<f16>(x)) << x;
  }
  std::uniform_int_distribution<int> wide(-140, 126);
  for (int i = 0; i < 200000; ++i) {
    double x = std::ldexp(mantissa(rng), wide(rng)) * (i % 2 ? -1 : 1);
    ASSERT_EQ(bf16::from_f64(x).bits, nearest_reference<bf16>(x)) << x;
  }
}

TEST(Bfloat16, FromF32RoundsToNearestEven) {
  const Narrow cases[] = {
      {1.0f, 0x3F80},
      {1.00390625f, 0x3F80},  // tie, even below
      {1.01171875f, 0x3F82},  // tie, odd below
      {1.0f + std::ldexp(1.0f, -8) + std::ldexp(1.0f, -20), 0x3F81},
      {std::bit_cast<float>(0x7F7FFFFFu), 0x7F80},  // the largest single rounds to infinity
      {std::bit_cast<float>(0x7F7F7FFFu), 0x7F7F},
      {-kInf, 0xFF80},
      {std::bit_cast<float>(0x00018000u), 0x0002},  // subnormals round like the rest
      {-0.0f, 0x8000},
  };
  for (const auto& c : cases) EXPECT_EQ(bf16::from_f32(c.value).bits, c.bits) << c.value;
  EXPECT_EQ(bf16::from_f32(std::bit_cast<float>(0xFF812345u)).bits, 0xFFC1);  // NaN: quiet
}

TEST(Bfloat16, WidensExactlyAndQuietsNan) {
  EXPECT_EQ(bf16::from_bits(0x3F80).to_f32(), 1.0f);
  EXPECT_EQ(bits_of(bf16::from_bits(0x8001).to_f32()), 0x80010000u);  // subnormal kept
  EXPECT_EQ(bits_of(bf16::from_bits(0x7F81).to_f32()), 0x7FC10000u);
  EXPECT_EQ(bf16::from_bits(0xFF80).to_f32(), -kInf);
  EXPECT_EQ(bf16::from_bits(0x3F80).to_f64(), 1.0);
}

TEST(Bfloat16, FromF64RoundsOnce) {
  double above_tie = 1.00390625 + std::ldexp(1.0, -40);
  EXPECT_EQ(static_cast<float>(above_tie), 1.00390625f);
  EXPECT_EQ(bf16::from_f64(above_tie).bits, 0x3F81);
  EXPECT_EQ(bf16::from_f64(1.00390625).bits, 0x3F80);
  EXPECT_EQ(bf16::from_f64(3.5e38).bits, 0x7F80);
  EXPECT_EQ(bf16::from_f64(3.38e38).bits, 0x7F7E);
  EXPECT_EQ(bf16::from_f64(1e-40).bits, 0x0001);  // bfloat16 keeps subnormals
}

TEST(Half, EqualityAndText) {
  EXPECT_EQ(f16::from_bits(0x0000), f16::from_bits(0x8000));
  EXPECT_NE(f16::from_bits(0x7E00), f16::from_bits(0x7E00));
  EXPECT_NE(bf16::from_bits(0x7FC0), bf16::from_bits(0x7FC0));
  EXPECT_EQ(to_display(f16::from_bits(0x3555)), "0.33325195");
  EXPECT_EQ(to_debug(bf16::from_bits(0xC040)), "-3");
}

}  // namespace
}  // namespace npu
