#include "numeric/quantize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numeric/fixed_point.h"
#include "utils/core/error.h"
#include "utils/core/testing.h"

using npu::testing::panic_message;

namespace npu {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

struct Case {
  double value;
  std::int32_t zero_point;
  double scale;
  std::int32_t code;
};

TEST(Quantize, Int8RoundsHalfAwayFromZero) {
  const Case cases[] = {
      {0.5, 0, 1, 1},        {-0.5, 0, 1, -1},
      {1.5, 0, 1, 2},        {2.5, 0, 1, 3},
      {-2.5, 0, 1, -3},      {126.6, 0, 1, 127},
      {1000, 0, 1, 127},     {-1000, 0, 1, -128},
      {1.0, 0, -0.5, -2},  // a negative scale flips the sign
      {kNan, 300, 1, 127},   {kInf, -500, 1, 127},
      {-kInf, 500, 1, -128}, {0.49999999999999994, 0, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quantize<std::int8_t>(c.value, c.zero_point, c.scale), c.code) << c.value;
  }
}

TEST(Quantize, EveryCodeType) {
  EXPECT_EQ(quantize<std::uint8_t>(1.0, 128, 0.5), 130);
  EXPECT_EQ(quantize<std::uint8_t>(-100, 128, 0.5), 0);
  EXPECT_EQ(quantize<std::uint8_t>(kInf, -1000, 0.5), 255);
  EXPECT_EQ(quantize<std::uint8_t>(-kInf, 1000, 0.5), 0);
  EXPECT_EQ(quantize<std::uint8_t>(kNan, 300, 1), 255);
  EXPECT_EQ(quantize<std::uint8_t>(1.0, 128, 2.0 / 255), 255);  // 127.5 -> 128, + 128 clamps
  EXPECT_EQ(quantize<std::uint8_t>(0.0, 128, 2.0 / 255), 128);

  EXPECT_EQ(quantize<i4>(100, 0, 1).to_i32(), 7);
  EXPECT_EQ(quantize<i4>(-100, 0, 1).to_i32(), -8);
  EXPECT_EQ(quantize<i4>(-7.5, 0, 1).to_i32(), -8);
  EXPECT_EQ(quantize<i4>(7.4, 0, 1).to_i32(), 7);

  EXPECT_EQ(quantize<std::int16_t>(40000, 0, 1), 32767);
  EXPECT_EQ(quantize<std::int16_t>(-3.5, 2, 1), -2);

  EXPECT_EQ(quantize<std::int32_t>(3e9, 0, 1), 2147483647);
  // Saturation to 32 bits happens before the zero point is added.
  EXPECT_EQ(quantize<std::int32_t>(1e10, -5, 1), 2147483647 - 5);
  EXPECT_EQ(quantize<std::int32_t>(-1e10, 5, 1), -2147483647 - 1 + 5);
  EXPECT_EQ(quantize<std::int32_t>(2e9, 2000000000, 1), 2147483647);  // saturating sum
  EXPECT_EQ(quantize<std::int32_t>(2147483647.5, 0, 1), 2147483647);
  EXPECT_EQ(quantize<std::int32_t>(-2147483648.4, 0, 1), -2147483647 - 1);
  // A subnormal scale is usable.
  EXPECT_EQ(quantize<std::int8_t>(1.0, 0, 5e-324), 127);
}

TEST(Quantize, AbnormalScaleStopsBothDirections) {
  const std::pair<double, const char*> scales[] = {
      {0.0, "abnormal scale: 0"},    {-0.0, "abnormal scale: -0"},    {kNan, "abnormal scale: NaN"},
      {kInf, "abnormal scale: inf"}, {-kInf, "abnormal scale: -inf"},
  };
  for (const auto& [scale, message] : scales) {
    EXPECT_EQ(panic_message([&] { quantize<std::int8_t>(kInf, 0, scale); }), message);
    EXPECT_EQ(panic_message([&] { quantize<std::uint8_t>(kNan, 0, scale); }), message);
    EXPECT_EQ(panic_message([&] { dequantize<std::int32_t>(1, 0, scale); }), message);
    EXPECT_EQ(panic_message([&] { dequantize(i4(1), 0, scale); }), message);
  }
}

TEST(Dequantize, CodesAndOverflow) {
  EXPECT_EQ(dequantize<std::int8_t>(-128, 0, 0.5), -64.0);
  EXPECT_EQ(dequantize<std::uint8_t>(255, 128, 0.25), 31.75);
  EXPECT_EQ(dequantize<std::int8_t>(-128, 0, 2.0 / 255), -128 * (2.0 / 255));
  EXPECT_EQ(dequantize(i4(-8), 0, 1), -8.0);
  EXPECT_EQ(dequantize<std::int16_t>(-32768, 32767, 1), -65535.0);
  EXPECT_EQ(dequantize<std::int32_t>(-2147483647 - 1, 0, 2), -4294967296.0);
  EXPECT_EQ(panic_message([] { dequantize<std::int32_t>(-2147483647 - 1, 1, 1); }),
            "attempt to subtract with overflow");
  EXPECT_EQ(panic_message([] { dequantize<std::uint8_t>(1, -2147483647 - 1, 1); }),
            "attempt to negate with overflow");
  EXPECT_EQ(panic_message([] { dequantize<std::uint8_t>(255, -2147483647 + 100, 1); }),
            "called `Option::unwrap()` on a `None` value");
  // Floating-point data ignores zero point and scale, even an abnormal one.
  EXPECT_EQ(dequantize(1.5f, 7, 0.0), 1.5);
  EXPECT_EQ(dequantize(bf16::from_bits(0x3FC0), 7, kNan), 1.5);
  EXPECT_EQ(dequantize(f8_e4::from_bits(0x7E), 0, 1), 448.0);
  EXPECT_EQ(dequantize(f8_e5::from_bits(0xFB), 0, 1), -57344.0);
}

// Every code of the small types survives quantize(dequantize(code)).
TEST(Quantize, RoundTripsEveryCode) {
  const double scale = 0.037;
  for (int z : {-3, 0, 5}) {
    for (int c = -128; c <= 127; ++c) {
      auto code = static_cast<std::int8_t>(c);
      EXPECT_EQ(quantize<std::int8_t>(dequantize(code, z, scale), z, scale), code);
    }
    for (int c = 0; c <= 255; ++c) {
      auto code = static_cast<std::uint8_t>(c);
      EXPECT_EQ(quantize<std::uint8_t>(dequantize(code, z + 128, scale), z + 128, scale), code);
    }
    for (int c = -8; c <= 7; ++c) {
      EXPECT_EQ(quantize<i4>(dequantize(i4(c), z, scale), z, scale), i4(c));
    }
  }
}

// ---- fixed point -----------------------------------------------------------

TEST(FixedPoint, FloatToFixed) {
  EXPECT_EQ(float_to_fixed(1.0f, 0), 2147483647);
  EXPECT_EQ(float_to_fixed(-1.0f, 0), -2147483647 - 1);
  EXPECT_EQ(float_to_fixed(0.5f, 1), 1 << 29);
  EXPECT_EQ(float_to_fixed(std::ldexp(1.5f, -31), 0), 2);  // halfway rounds away from zero
  EXPECT_EQ(float_to_fixed(std::ldexp(-2.5f, -31), 0), -3);
  EXPECT_EQ(float_to_fixed(std::numeric_limits<float>::infinity(), 4), 2147483647);
  EXPECT_EQ(float_to_fixed(std::numeric_limits<float>::quiet_NaN(), 4), 2147483647);
  EXPECT_EQ(float_to_fixed(-std::numeric_limits<float>::quiet_NaN(), 4), -2147483647 - 1);
  EXPECT_EQ(panic_message([] { float_to_fixed(1.0f, 32); }),
            "assertion failed: integer_width < 32");
}

TEST(FixedPoint, FixedToFloatRoundsPerGeneration) {
  struct Row {
    std::int32_t v;
    bool up_nearest_even;
    bool up_top_two;
  };
  const std::int32_t base = 1 << 30;
  const Row rows[] = {
      {base + 64, false, false},  // exactly half, kept significand even
      {base + 192, true, false},  // half, kept significand odd
      {base + 80, true, false},   // above half
      {base + 96, true, true},    // the two top dropped bits set
      {base + 63, false, false},
  };
  for (const auto& r : rows) {
    float kept = std::ldexp(static_cast<float>((r.v >> 7) << 7), -31);
    float next = kept + std::ldexp(1.0f, -24);
    EXPECT_EQ(fixed_to_float(r.v, 0, FixedRounding::NearestEven), r.up_nearest_even ? next : kept)
        << r.v;
    EXPECT_EQ(fixed_to_float(r.v, 0, FixedRounding::TopTwoDroppedBits), r.up_top_two ? next : kept)
        << r.v;
    EXPECT_EQ(fixed_to_float(-r.v, 0, FixedRounding::NearestEven),
              -(r.up_nearest_even ? next : kept));
  }
}

TEST(FixedPoint, FixedToFloatEnds) {
  for (auto mode : {FixedRounding::NearestEven, FixedRounding::TopTwoDroppedBits}) {
    for (std::uint32_t w : {0u, 3u, 31u}) {
      float zero = fixed_to_float(0, w, mode);
      EXPECT_EQ(zero, 0.0f);
      EXPECT_FALSE(std::signbit(zero));
    }
    EXPECT_EQ(fixed_to_float(-2147483647 - 1, 3, mode), -8.0f);
    EXPECT_EQ(fixed_to_float(1, 0, mode), std::ldexp(1.0f, -31));
    EXPECT_EQ(fixed_to_float(1 << 19, 12, mode), 1.0f);
    // All 31 bits set: the carry raises the exponent.
    EXPECT_EQ(fixed_to_float(2147483647, 0, mode), 1.0f);
  }
  EXPECT_EQ(panic_message([] { fixed_to_float(1, 40, FixedRounding::NearestEven); }),
            "assertion failed: integer_width < 32");
}

}  // namespace
}  // namespace npu
