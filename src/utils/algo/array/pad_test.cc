#include "utils/algo/array/pad.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

namespace npu::utils {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using Pads = std::vector<PadPair>;

NdArray<int> iota(std::span<const std::uint64_t> shape) {
  NdArray<int> a = NdArray<int>::zeros(shape);
  std::iota(a.begin(), a.end(), 1);
  return a;
}
NdArray<int> iota(std::initializer_list<std::uint64_t> shape) {
  return iota(std::span<const std::uint64_t>(shape.begin(), shape.size()));
}

// The padding by its definition: out[o] = in[o - before] where that index lies
// in the input, the fill value elsewhere.
NdArray<int> pad_by_definition(NdView<int> in, const Pads& pads, int fill) {
  std::vector<std::uint64_t> shape;
  for (std::size_t k = 0; k < pads.size(); ++k)
    shape.push_back(in.shape()[k] + pads[k].first + pads[k].second);
  return NdArray<int>::from_fn(shape, [&](std::span<const std::uint64_t> o) {
    std::vector<std::uint64_t> i;
    for (std::size_t k = 0; k < o.size(); ++k) {
      auto x = static_cast<std::int64_t>(o[k]) - pads[k].first;
      if (x < 0 || x >= static_cast<std::int64_t>(in.shape()[k])) return fill;
      i.push_back(static_cast<std::uint64_t>(x));
    }
    return in.at(i);
  });
}

TEST(PadArray, OneAxisCases) {
  auto x = iota({5});  // 1 2 3 4 5
  struct Case {
    PadPair pad;
    std::vector<int> want;
  };
  for (const Case& c : std::vector<Case>{
           {{-1, -2}, {2, 3}},
           {{2, -1}, {0, 0, 1, 2, 3, 4}},
           {{-5, 2}, {0, 0}},  // the whole axis cropped at one end, padded at the other
           {{8, -12}, {0}},    // crops past the far end: nothing survives
           {{-6, 7}, {0, 0, 0, 0, 0, 0}},
           {{0, 0}, {1, 2, 3, 4, 5}},
           {{1, 1}, {0, 1, 2, 3, 4, 5, 0}}}) {
    auto r = pad_array<int>(x.view(), Pads{c.pad}, 0);
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->to_vec(), c.want) << c.pad.first << ", " << c.pad.second;
  }
}

TEST(PadArray, MatchesTheDefinitionOnRandomArraysAndLayouts) {
  std::mt19937 rng(20240501);
  for (int trial = 0; trial < 300; ++trial) {
    const std::size_t rank = rng() % 6;
    std::vector<std::uint64_t> shape;
    for (std::size_t k = 0; k < rank; ++k) shape.push_back(rng() % 4);
    NdArray<int> a = iota(shape);
    // A view in some other layout: axes permuted back and forth, or one reversed.
    std::vector<std::size_t> perm(rank);
    std::iota(perm.begin(), perm.end(), 0);
    std::shuffle(perm.begin(), perm.end(), rng);
    NdArray<int> permuted = a.permuted_axes(perm).to_owned();
    std::vector<std::size_t> back(rank);
    for (std::size_t k = 0; k < rank; ++k) back[perm[k]] = k;
    NdView<int> in = permuted.permuted_axes(back);

    Pads pads;
    bool valid = true;
    for (std::size_t k = 0; k < rank; ++k) {
      pads.emplace_back(static_cast<std::int64_t>(rng() % 7) - 3,
                        static_cast<std::int64_t>(rng() % 7) - 3);
      valid = valid && static_cast<std::int64_t>(shape[k]) + pads[k].first + pads[k].second > 0;
    }
    auto r = pad_array<int>(in, pads, -1);
    ASSERT_EQ(bool(r), valid);
    if (!valid) continue;
    EXPECT_EQ(*r, pad_by_definition(in, pads, -1));
    EXPECT_EQ(*r, *pad_array<int>(a.view(), pads, -1));
  }
}

TEST(PadArray, FourAxisMixedPairs) {
  auto a = iota({3, 2, 2, 5});
  Pads pads{{1, -1}, {0, 0}, {0, 0}, {-2, 3}};
  auto r = pad_array<int>(a.view(), pads, 0);
  ASSERT_TRUE(r);
  EXPECT_THAT(r->shape(), ElementsAre(3, 2, 2, 6));
  EXPECT_EQ(*r, pad_by_definition(a.view(), pads, 0));
  EXPECT_EQ((*r)(1, 1, 0, 0), a(0, 1, 0, 2));
  EXPECT_EQ((*r)(0, 0, 0, 0), 0);
}

TEST(PadArray, AppendsZerosToEveryRow) {
  auto a = NdArray<std::uint8_t>::from_elements({2, 3}, {1, 2, 3, 4, 5, 6});
  auto r = pad_array<std::uint8_t>(a.view(), Pads{{0, 0}, {0, 3}}, 0);
  ASSERT_TRUE(r);
  EXPECT_THAT(r->to_vec(), ElementsAre(1, 2, 3, 0, 0, 0, 4, 5, 6, 0, 0, 0));
}

TEST(PadArray, RankZeroAndEmptyAxes) {
  auto s = NdArray<int>::scalar(9);
  auto r = pad_array<int>(s.view(), Pads{}, 0);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->ndim(), 0u);
  EXPECT_EQ(r->at({}), 9);

  auto e = NdArray<int>::zeros({2, 0, 3});
  auto grown = pad_array<int>(e.view(), Pads{{0, 0}, {1, 1}, {0, 0}}, 4);
  ASSERT_TRUE(grown);
  EXPECT_THAT(grown->shape(), ElementsAre(2, 2, 3));
  EXPECT_THAT(grown->to_vec(), ::testing::Each(4));
}

TEST(PadArray, FillsBitForBit) {
  auto a = NdArray<float>::zeros({2});
  auto r = pad_array<float>(a.view(), Pads{{1, 1}}, -0.0f);
  ASSERT_TRUE(r);
  EXPECT_TRUE(std::signbit(r->at({0})));
  EXPECT_FALSE(std::signbit(r->at({1})));
  EXPECT_TRUE(std::signbit(r->at({3})));
}

TEST(PadArray, ReportsBadPaddingWithoutTouchingTheInput) {
  auto a = iota({2, 3});
  auto count = pad_array<int>(a.view(), Pads{{0, 0}, {0, 0}, {0, 0}}, 0);
  ASSERT_FALSE(count);
  EXPECT_EQ(count.error().message(),
            "the length of padding should be equal to the number of dimensions, 2, but was 3 ");
  auto negative = pad_array<int>(a.view(), Pads{{0, 0}, {-2, -2}}, 0);
  ASSERT_FALSE(negative);
  EXPECT_EQ(negative.error().message(), "output shape ([2, -1]) should be positive");
  auto three = iota({3});
  auto zero = pad_array<int>(three.view(), Pads{{-1, -2}}, 0);
  ASSERT_FALSE(zero);
  EXPECT_EQ(zero.error().message(), "output shape ([0]) should be positive");
  auto none = NdArray<int>::zeros({0});
  auto empty_axis = pad_array<int>(none.view(), Pads{{0, 0}}, 0);
  ASSERT_FALSE(empty_axis);
  EXPECT_EQ(empty_axis.error().message(), "output shape ([0]) should be positive");
  auto one = NdArray<int>::scalar(1);
  auto scalar = pad_array<int>(one.view(), Pads{{0, 0}}, 0);
  ASSERT_FALSE(scalar);
  EXPECT_EQ(scalar.error().message(),
            "the length of padding should be equal to the number of dimensions, 0, but was 1 ");
  EXPECT_EQ(a, iota({2, 3}));
}

TEST(PadArray, FixedFourPairsOnAnotherRank) {
  std::array<PadPair, 4> four{{{0, 0}, {1, 1}, {1, 1}, {0, 0}}};
  auto cube = iota({2, 2, 2});
  auto r = pad_array<int>(cube.view(), four, 0);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(),
            "the length of padding should be equal to the number of dimensions, 3, but was 4 ");
}

TEST(PadArray, AmountsOutsideTheDomainStop) {
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  auto a = iota({2});
  EXPECT_THAT(
      [&] {
        (void)pad_array<int>(a.view(), Pads{{max, 1}}, 0);
      },
      ThrowsMessage<Panic>(StrEq("attempt to add with overflow")));
  EXPECT_THAT(
      [&] {
        split_padding(Pads{{min, 0}});
      },
      ThrowsMessage<Panic>(StrEq("attempt to negate with overflow")));
}

TEST(PadHelpers, OutputShapeAndSplit) {
  EXPECT_THAT(pad_output_shape(std::vector<std::uint64_t>{4, 2}, Pads{{2, -1}, {-3, -3}}),
              ElementsAre(5, -4));
  auto [grow, crop] = split_padding(Pads{{2, -1}, {-3, 0}});
  EXPECT_THAT(grow, ElementsAre(PadPair{2, 0}, PadPair{0, 0}));
  EXPECT_THAT(crop, ElementsAre(PadPair{0, 1}, PadPair{3, 0}));
}

}  // namespace
}  // namespace npu::utils
