#include "utils/algo/array/reduce.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

#include "utils/core/checked.h"

namespace npu::utils {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using U = std::vector<std::uint64_t>;

NdArray<int> iota(std::initializer_list<std::uint64_t> shape) {
  NdArray<int> a = NdArray<int>::zeros(shape);
  std::iota(a.begin(), a.end(), 1);
  return a;
}

// The fold of every output element, by walking the input by hand.
NdArray<std::int64_t> reference_sum(const NdArray<int>& a, const std::vector<bool>& reduced) {
  U out_shape;
  for (std::size_t i = 0; i < a.ndim(); ++i)
    if (!reduced[i]) out_shape.push_back(a.shape()[i]);
  auto out = NdArray<std::int64_t>::zeros(out_shape);
  U index(a.ndim());
  for (int x : a) {
    U o;
    for (std::size_t i = 0; i < a.ndim(); ++i)
      if (!reduced[i]) o.push_back(index[i]);
    out.at(o) += x;
    for (std::size_t i = a.ndim(); i-- > 0;) {
      if (++index[i] < a.shape()[i]) break;
      index[i] = 0;
    }
  }
  return out;
}

TEST(ReduceArray, SumsOverEverySubsetOfAxes) {
  NdArray<int> a = iota({2, 3, 4, 2});
  auto add = [](std::int64_t acc, int x) { return acc + x; };
  NdArray<std::int64_t> wide = a.map([](int x) { return static_cast<std::int64_t>(x); });
  for (unsigned bits = 0; bits < 16; ++bits) {
    U axes;
    std::vector<bool> reduced(4);
    for (unsigned i = 0; i < 4; ++i)
      if (bits & (1u << i)) {
        axes.push_back(i);
        reduced[i] = true;
      }
    NdArray<std::int64_t> got =
        reduce_array(wide.view(), axes, std::int64_t{0}, add, std::nullopt, false);
    EXPECT_EQ(got, reference_sum(a, reduced)) << "axes " << ::testing::PrintToString(axes);
  }
}

TEST(ReduceArray, ShapesFollowKeepDims) {
  NdArray<int> a = iota({2, 3, 4});
  auto plus = [](int acc, int x) { return acc + x; };
  struct Case {
    U axes;
    U dropped;
    U kept;
  };
  for (const Case& c : std::vector<Case>{{{1}, {2, 4}, {2, 1, 4}},
                                         {{0, 2}, {3}, {1, 3, 1}},
                                         {{1, 2}, {2}, {2, 1, 1}},
                                         {{}, {2, 3, 4}, {2, 3, 4}},
                                         {{0, 1, 2}, {}, {1, 1, 1}},
                                         {{2, 2, 7}, {2, 3}, {2, 3, 1}}}) {
    NdArray<int> dropped = reduce_array(a.view(), c.axes, 0, plus, std::nullopt, false);
    NdArray<int> kept = reduce_array(a.view(), c.axes, 0, plus, std::nullopt, true);
    EXPECT_THAT(dropped.shape(), ElementsAreArray(c.dropped));
    EXPECT_THAT(kept.shape(), ElementsAreArray(c.kept));
    EXPECT_EQ(dropped.to_vec(), kept.to_vec());
  }
  EXPECT_EQ(reduce_array(a.view(), {0, 1, 2}, 0, plus, std::nullopt, false).at({}), 300);
}

TEST(ReduceArray, EmptyAxesGiveTheInitialValue) {
  // A reduced axis of length 0: every output element is the identity.
  auto empty = NdArray<float>::zeros({0, 3});
  auto max = [](float acc, float x) { return acc > x ? acc : x; };
  const float lowest = std::numeric_limits<float>::lowest();
  NdArray<float> r = reduce_array(empty.view(), {0}, lowest, max, std::nullopt, false);
  EXPECT_THAT(r.to_vec(), ElementsAre(lowest, lowest, lowest));
  // A kept axis of length 0: no output element, and the operator is never called.
  bool called = false;
  auto spy = [&](float acc, float) {
    called = true;
    return acc;
  };
  NdArray<float> none = reduce_array(empty.view(), {1}, 0.0f, spy, std::nullopt, false);
  EXPECT_THAT(none.shape(), ElementsAre(0));
  EXPECT_FALSE(called);
  // Identity values of the product and the logical or.
  auto bools = NdArray<bool>::zeros({2, 0});
  auto any = [](bool acc, bool x) { return acc || x; };
  EXPECT_THAT(reduce_array(bools.view(), {1}, false, any, std::nullopt, true).to_vec(),
              ElementsAre(false, false));
  auto ints = NdArray<int>::zeros({0});
  EXPECT_EQ(reduce_array(
                ints.view(), {0}, 1, [](int a, int x) { return a * x; }, std::nullopt, false)
                .at({}),
            1);
}

TEST(ReduceArray, FoldsInRowMajorOrderWhateverTheLayout) {
  // A transposed input folds like its row-major copy; the order shows in the
  // operator's record of calls.
  NdArray<int> a = iota({3, 2});
  NdView<int> t = a.permuted_axes({1, 0});  // [[1, 3, 5], [2, 4, 6]]
  std::vector<int> order;
  auto record = [&](int acc, int x) {
    order.push_back(x);
    return acc * 10 + x;
  };
  NdArray<int> r = reduce_array(t, {1}, 0, record, std::nullopt, false);
  EXPECT_THAT(r.to_vec(), ElementsAre(135, 246));
  EXPECT_THAT(order, ElementsAre(1, 3, 5, 2, 4, 6));
  // Float sums add in increasing input order from the initial value.
  auto f = NdArray<float>::from_elements({3}, {1e8f, 1.0f, -1e8f});
  EXPECT_EQ(reduce_array(f.view(), {0}, 0.0f, std::plus<float>(), std::nullopt, false).at({}),
            0.0f);
  // The empty axis list combines every element with init: -0.0 + +0.0 is +0.0.
  auto z = NdArray<float>::from_elements({1}, {-0.0f});
  EXPECT_FALSE(std::signbit(
      reduce_array(z.view(), {}, 0.0f, std::plus<float>(), std::nullopt, false).at({0})));
  // Rank 0.
  auto s = NdArray<int>::scalar(5);
  EXPECT_EQ(reduce_array(s.view(), {}, 2, std::plus<int>(), std::nullopt, false).at({}), 7);
}

TEST(ReduceArray, MaskLeavesOutElements) {
  NdArray<int> a = iota({2, 3});
  bool mask[6] = {true, false, true, true, true, false};
  NdArray<int> r =
      reduce_array(a.view(), {1}, 0, std::plus<int>(), std::span<const bool>(mask, 6), false);
  EXPECT_THAT(r.to_vec(), ElementsAre(1 + 3, 4 + 5));
  // A shorter mask stops the fold at its end.
  NdArray<int> short_mask =
      reduce_array(a.view(), {0}, 0, std::plus<int>(), std::span<const bool>(mask, 4), false);
  EXPECT_THAT(short_mask.to_vec(), ElementsAre(1 + 4, 0, 3));
}

TEST(ReduceArray, OperatorFailuresStopTheReduction) {
  auto a = NdArray<std::int8_t>::from_elements({2}, {100, 100});
  auto add = [](std::int8_t acc, std::int8_t x) { return checked_add(acc, x); };
  EXPECT_THAT([&] { reduce_array(a.view(), {0}, std::int8_t{0}, add, std::nullopt, false); },
              ThrowsMessage<Panic>(StrEq("attempt to add with overflow")));
}

}  // namespace
}  // namespace npu::utils
