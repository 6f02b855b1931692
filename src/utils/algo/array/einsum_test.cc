#include "utils/algo/array/einsum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <random>

#include "utils/core/checked.h"

namespace npu::utils {
namespace {

using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using U = std::vector<std::uint64_t>;
using Pairs = std::vector<LabelLength>;

NdArray<int> iota(std::span<const std::uint64_t> shape) {
  NdArray<int> a = NdArray<int>::zeros(shape);
  std::iota(a.begin(), a.end(), 0);
  return a;
}

template <typename T>
T sum_of_products(NdView<T> a, NdView<T> b) {
  T sum = 0;
  zip_for_each(a, b, [&](T x, T y) { sum += x * y; });
  return sum;
}

// The einsum by its definition: every assignment of indices to all labels
// adds lhs * rhs into the output element of the output labels' indices.
NdArray<std::int64_t> reference(const NdArray<std::int64_t>& lhs, const U& lhs_labels,
                                const NdArray<std::int64_t>& rhs, const U& rhs_labels,
                                const U& output,
                                const std::map<std::uint64_t, std::uint64_t>& len) {
  U labels;
  for (auto [label, n] : len) labels.push_back(label);
  U out_shape;
  for (auto l : output) out_shape.push_back(len.at(l));
  auto out = NdArray<std::int64_t>::zeros(out_shape);
  std::map<std::uint64_t, std::uint64_t> at;
  for (auto l : labels) at[l] = 0;
  auto pick = [&](const U& ls) {
    U ix;
    for (auto l : ls) ix.push_back(at[l]);
    return ix;
  };
  std::uint64_t total = 1;
  for (auto l : labels) total *= len.at(l);
  for (std::uint64_t step = 0; step < total; ++step) {
    out.at(pick(output)) += lhs.at(pick(lhs_labels)) * rhs.at(pick(rhs_labels));
    for (std::size_t i = labels.size(); i-- > 0;) {
      if (++at[labels[i]] < len.at(labels[i])) break;
      at[labels[i]] = 0;
    }
  }
  return out;
}

TEST(Einsum, MatchesThePlainLoopOnRandomContractions) {
  std::mt19937 rng(1234567);
  for (int trial = 0; trial < 200; ++trial) {
    // Labels 0..4 with random lengths (0 included); each operand takes a
    // random subset in random order; the output a random subset of theirs.
    std::map<std::uint64_t, std::uint64_t> len;
    for (std::uint64_t l = 0; l < 5; ++l) len[l] = rng() % 4;
    auto subset = [&](const U& from) {
      U out;
      for (auto l : from)
        if (rng() % 2) out.push_back(l);
      std::shuffle(out.begin(), out.end(), rng);
      return out;
    };
    U lhs_labels = subset({0, 1, 2, 3, 4});
    U rhs_labels = subset({0, 1, 2, 3, 4});
    U both = lhs_labels;
    for (auto l : rhs_labels)
      if (std::ranges::find(both, l) == both.end()) both.push_back(l);
    U output = subset(both);
    auto make = [&](const U& labels) {
      U shape;
      for (auto l : labels) shape.push_back(len[l]);
      auto a = NdArray<std::int64_t>::zeros(shape);
      for (auto& x : a) x = static_cast<std::int64_t>(rng() % 19) - 9;
      return a;
    };
    NdArray<std::int64_t> lhs = make(lhs_labels);
    NdArray<std::int64_t> rhs = make(rhs_labels);
    std::map<std::uint64_t, std::uint64_t> used;
    for (auto l : both) used[l] = len[l];

    // A reversed operand view must give the same result as its copy.
    NdView<std::int64_t> lhs_view = lhs.view();
    if (lhs.ndim() > 0) lhs_view = lhs_view.slice_axis(0, {0, std::nullopt, -1});
    NdArray<std::int64_t> lhs_copy = lhs_view.to_owned();

    Einsum<std::int64_t> e(LabeledArray<std::int64_t>(lhs_view, lhs_labels),
                           LabeledArray<std::int64_t>(rhs.view(), rhs_labels), output);
    NdArray<std::int64_t> got = std::move(e).contract(sum_of_products<std::int64_t>);
    EXPECT_EQ(got, reference(lhs_copy, lhs_labels, rhs, rhs_labels, output, used))
        << "lhs " << to_debug(lhs_labels) << " rhs " << to_debug(rhs_labels) << " out "
        << to_debug(output);
  }
}

TEST(Einsum, MatrixProductAgainstPlainLoop) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> dist(-1, 1);
  auto a = NdArray<double>::zeros({7, 5});
  auto b = NdArray<double>::zeros({5, 6});
  for (double& x : a) x = dist(rng);
  for (double& x : b) x = dist(rng);
  Einsum<double> e(LabeledArray<double>(a.view(), {0, 1}), LabeledArray<double>(b.view(), {1, 2}),
                   {0, 2});
  EXPECT_THAT(e.axis_lengths(),
              ElementsAre(LabelLength{0, 7}, LabelLength{2, 6}, LabelLength{1, 5}));
  NdArray<double> c = std::move(e).contract([&](NdView<double> x, NdView<double> y) {
    EXPECT_THAT(x.shape(), ElementsAre(1, 1, 5));
    EXPECT_THAT(y.shape(), ElementsAre(1, 1, 5));
    return sum_of_products(x, y);
  });
  ASSERT_THAT(c.shape(), ElementsAre(7, 6));
  for (std::uint64_t i = 0; i < 7; ++i)
    for (std::uint64_t j = 0; j < 6; ++j) {
      double want = 0;
      for (std::uint64_t k = 0; k < 5; ++k) want += a(i, k) * b(k, j);
      EXPECT_DOUBLE_EQ(c(i, j), want);
    }
}

TEST(Einsum, AxisLengthsAndContractionOrder) {
  auto a = NdArray<int>::zeros({2, 3, 4});
  auto b = NdArray<int>::zeros({4, 5, 3});
  auto make = [&] {
    return Einsum<int>(LabeledArray<int>(a.view(), {0, 1, 2}),
                       LabeledArray<int>(b.view(), {2, 3, 1}), {0, 3});
  };
  EXPECT_THAT(make().axis_lengths(), ElementsAre(LabelLength{0, 2}, LabelLength{3, 5},
                                                 LabelLength{1, 3}, LabelLength{2, 4}));
  EXPECT_THAT(
      make().with_contraction_order({2, 1}).axis_lengths(),
      ElementsAre(LabelLength{0, 2}, LabelLength{3, 5}, LabelLength{2, 4}, LabelLength{1, 3}));
  EXPECT_EQ(to_debug(make().with_contraction_order({2, 1}).with_contraction_order({1, 2})),
            "Einsum { lhs: [0, 1, 2], rhs: [2, 3, 1], output_equation: [0, 3], "
            "contraction_order: Some([1, 2]) }");
  EXPECT_THAT([&] { make().with_contraction_order({1}); },
              ThrowsMessage<Panic>(StrEq(
                  "assertion `left == right` failed: invalid Einsum: Einsum { lhs: [0, 1, 2], rhs: "
                  "[2, 3, 1], output_equation: [0, 3], contraction_order: None }\n  left: {0, 1, "
                  "2, 3}\n right: {0, 1, 3}")));
  EXPECT_THAT(
      [&] {
        make().with_contraction_order({1, 2, 9});
      },
      ThrowsMessage<Panic>(::testing::_));
  // With an empty output every distinct label is contracted, lhs first.
  Einsum<int> all(LabeledArray<int>(a.view(), {0, 1, 2}), LabeledArray<int>(b.view(), {2, 3, 1}),
                  {});
  EXPECT_THAT(all.axis_lengths(), ElementsAre(LabelLength{0, 2}, LabelLength{1, 3},
                                              LabelLength{2, 4}, LabelLength{3, 5}));
  EXPECT_THAT(
      [&] {
        Einsum<int>(LabeledArray<int>(a.view(), {0, 1, 2}), LabeledArray<int>(b.view(), {2, 3, 1}),
                    {0, 5});
      },
      ThrowsMessage<Panic>(StrEq("invalid output axis: 5")));
  EXPECT_THAT(
      [&] { LabeledArray<int>(a.view(), {7}); },
      ThrowsMessage<Panic>(StrEq("assertion `left == right` failed\n  left: 3\n right: 1")));
}

TEST(Einsum, ContractionOrderFixesTheBlockAxes) {
  auto a = iota(U{2, 3, 4});
  auto b = iota(U{3, 4});
  std::vector<int> visited;
  auto first_row = [&](NdView<int> x, NdView<int> y) {
    if (x.at({0, 0, 0}) == 0) {
      EXPECT_THAT(x.shape(), ElementsAre(1, 4, 3));
      EXPECT_THAT(y.shape(), ElementsAre(1, 4, 3));
      visited = x.to_vec();
    }
    return sum_of_products(x, y);
  };
  Einsum<int> e(LabeledArray<int>(a.view(), {0, 1, 2}), LabeledArray<int>(b.view(), {1, 2}), {0});
  NdArray<int> r = std::move(e).with_contraction_order({2, 1}).contract(first_row);
  // Label 1 (length 3) varies fastest.
  EXPECT_THAT(visited, ElementsAre(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11));
  EXPECT_THAT(r.shape(), ElementsAre(2));
}

TEST(Einsum, EdgeShapes) {
  auto a = iota(U{2, 3});
  auto b = iota(U{3});
  // A full contraction gives rank 0.
  NdArray<int> full =
      Einsum<int>(LabeledArray<int>(a.view(), {0, 1}), LabeledArray<int>(b.view(), {1}), {})
          .contract(sum_of_products<int>);
  EXPECT_EQ(full.ndim(), 0u);
  EXPECT_EQ(full.at({}), (0 * 0 + 1 * 1 + 2 * 2) + (3 * 0 + 4 * 1 + 5 * 2));
  // No contracted label: element-wise, broadcast along the label b lacks.
  NdArray<int> outer =
      Einsum<int>(LabeledArray<int>(a.view(), {0, 1}), LabeledArray<int>(b.view(), {1}), {0, 1})
          .contract(sum_of_products<int>);
  EXPECT_THAT(outer.to_vec(), ElementsAre(0, 1, 4, 0, 4, 10));
  // Two rank-0 operands.
  auto s = NdArray<int>::scalar(6);
  auto t = NdArray<int>::scalar(7);
  int calls = 0;
  NdArray<int> st =
      Einsum<int>(LabeledArray<int>(s.view(), {}), LabeledArray<int>(t.view(), {}), {})
          .contract([&](NdView<int> x, NdView<int> y) {
            ++calls;
            return x.at({}) * y.at({});
          });
  EXPECT_EQ(st.at({}), 42);
  EXPECT_EQ(calls, 1);
  // An output label of length 0: the combine function is never called.
  auto e0 = NdArray<int>::zeros({0, 3});
  calls = 0;
  NdArray<int> none =
      Einsum<int>(LabeledArray<int>(e0.view(), {0, 1}), LabeledArray<int>(b.view(), {1}), {0})
          .contract([&](NdView<int>, NdView<int>) { return ++calls; });
  EXPECT_THAT(none.shape(), ElementsAre(0));
  EXPECT_EQ(calls, 0);
  // A contracted label of length 0: empty blocks, the fold's initial value.
  auto e1 = NdArray<int>::zeros({2, 0});
  auto e2 = NdArray<int>::zeros({0});
  NdArray<int> empty_blocks =
      Einsum<int>(LabeledArray<int>(e1.view(), {0, 1}), LabeledArray<int>(e2.view(), {1}), {0})
          .contract([](NdView<int> x, NdView<int> y) {
            EXPECT_TRUE(x.is_empty() && y.is_empty());
            return 5 + sum_of_products(x, y);
          });
  EXPECT_THAT(empty_blocks.to_vec(), ElementsAre(5, 5));
}

TEST(Einsum, RefusesLabelsThatCannotBeAligned) {
  auto a = iota(U{2, 3});
  auto b = iota(U{3, 4});
  // A contraction order repeating a label passes the set check and stops at
  // the alignment.
  EXPECT_THAT(
      [&] {
        Einsum<int>(LabeledArray<int>(a.view(), {0, 1}), LabeledArray<int>(b.view(), {1, 2}),
                    {0, 2})
            .with_contraction_order({1, 1})
            .contract(sum_of_products<int>);
      },
      ThrowsMessage<Panic>(StrEq("invalid permutation from: [0, 1, 2], to [0, 2, 1, 1]")));
  // A label repeated inside one operand (a diagonal).
  auto sq = iota(U{3, 3});
  EXPECT_THAT(
      [&] {
        Einsum<int>(LabeledArray<int>(sq.view(), {1, 1}), LabeledArray<int>(b.view(), {1, 2}), {2})
            .contract(sum_of_products<int>);
      },
      ThrowsMessage<Panic>(StrEq("invalid permutation from: [1, 1, 2], to [2, 1]")));
  // Shared labels of different lengths are refused instead of read in part.
  auto c = iota(U{4, 4});
  EXPECT_THAT(
      [&] {
        Einsum<int>(LabeledArray<int>(a.view(), {0, 1}), LabeledArray<int>(c.view(), {1, 2}),
                    {0, 2})
            .contract(sum_of_products<int>);
      },
      ThrowsMessage<Panic>(StrEq("label 1 has length 4 but the target order gives it length 3")));
}

TEST(Einsum, ContractVectors) {
  auto a = iota(U{2, 3});
  auto b = iota(U{3});
  auto partial_sums = [](NdView<int> x, NdView<int> y) {
    EXPECT_THAT(x.shape(), ElementsAre(1, 3, 1));
    std::vector<int> out(4);
    int acc = 0;
    int i = 0;
    zip_for_each(x, y, [&](int p, int q) { out[i++] = acc += p * q; });
    out[3] = -1;
    return out;
  };
  auto make = [&] {
    return Einsum<int>(LabeledArray<int>(a.view(), {0, 1}), LabeledArray<int>(b.view(), {1}), {0});
  };
  NdArray<int> r = make().contract_vectors(partial_sums, 4);
  EXPECT_THAT(r.shape(), ElementsAre(2, 4));
  EXPECT_THAT(r.to_vec(), ElementsAre(0, 1, 5, -1, 0, 4, 14, -1));
  EXPECT_THAT([&] { make().contract_vectors(partial_sums, 3); },
              ThrowsMessage<Panic>(
                  StrEq("source slice length (4) does not match destination slice length (3)")));
  NdArray<int> zero_width = make().contract_vectors(partial_sums, 0);
  EXPECT_THAT(zero_width.shape(), ElementsAre(2, 0));
  NdArray<float> no_output =
      Einsum<int>(LabeledArray<int>(a.view(), {0, 1}), LabeledArray<int>(b.view(), {1}), {})
          .contract_vectors(
              [](NdView<int> x, NdView<int>) {
                return std::array<float, 2>{static_cast<float>(x.len()), 1.5f};
              },
              2);
  EXPECT_THAT(no_output.shape(), ElementsAre(2));
  EXPECT_THAT(no_output.to_vec(), ElementsAre(6.0f, 1.5f));
  // Width 1 gives what contract gives, with a last axis of length 1.
  NdArray<int> one = make().contract_vectors(
      [](NdView<int> x, NdView<int> y) { return std::vector<int>{sum_of_products(x, y)}; }, 1);
  NdArray<int> scalar = make().contract(sum_of_products<int>);
  EXPECT_EQ(one.to_vec(), scalar.to_vec());
  EXPECT_THAT(one.shape(), ElementsAre(2, 1));
}

TEST(Einsum, PanicsInTheCombineFunctionStopTheContraction) {
  auto a = NdArray<std::int8_t>::filled({64, 2}, 100);
  auto b = NdArray<std::int8_t>::filled({2}, 100);
  auto combine = [](NdView<std::int8_t> x, NdView<std::int8_t> y) {
    std::int32_t sum = 0;
    zip_for_each(x, y, [&](std::int8_t p, std::int8_t q) {
      sum = checked_add(sum, checked_mul(std::int32_t{p}, std::int32_t{q}));
    });
    return checked_mul(sum, std::int32_t{1000000});
  };
  EXPECT_THAT(
      [&] {
        Einsum<std::int8_t>(LabeledArray<std::int8_t>(a.view(), {0, 1}),
                            LabeledArray<std::int8_t>(b.view(), {1}), {0})
            .contract(combine);
      },
      ThrowsMessage<Panic>(StrEq("attempt to multiply with overflow")));
}

}  // namespace
}  // namespace npu::utils
