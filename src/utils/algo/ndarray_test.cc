#include "utils/algo/ndarray.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

namespace npu {

template <typename T>
void PrintTo(const NdArray<T>& a, std::ostream* os) {
  *os << to_debug(a);
}

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// 0, 1, 2, ... in row-major order.
NdArray<int> iota(std::initializer_list<std::uint64_t> shape) {
  NdArray<int> a = NdArray<int>::zeros(shape);
  std::iota(a.begin(), a.end(), 0);
  return a;
}

template <typename V>
std::vector<std::uint64_t> shape_of(const V& v) {
  return {v.shape().begin(), v.shape().end()};
}

TEST(NdArray, AllocatesZeroFilledRowMajor) {
  NdArray<double> a = NdArray<double>::zeros({2, 3, 4});
  EXPECT_EQ(a.ndim(), 3u);
  EXPECT_EQ(a.len(), 24u);
  EXPECT_THAT(a.strides(), ElementsAre(12, 4, 1));
  for (double x : a) EXPECT_EQ(x, 0.0);

  NdArray<int> s = NdArray<int>::scalar(7);
  EXPECT_EQ(s.ndim(), 0u);
  EXPECT_EQ(s.len(), 1u);
  EXPECT_EQ(s.at({}), 7);
  EXPECT_EQ(to_debug(s), "7");

  NdArray<int> e = NdArray<int>::zeros({3, 0, 2});
  EXPECT_TRUE(e.is_empty());
  EXPECT_EQ(e.len(), 0u);
  EXPECT_EQ(to_debug(e), "[[], [], []]");
}

TEST(NdArray, RefusesShapesWhoseElementCountOverflows) {
  const std::uint64_t big = std::uint64_t{1} << 32;
  EXPECT_THAT(
      [&] {
        NdArray<std::uint8_t>::zeros({big, big});
      },
      ThrowsMessage<Panic>(
          StrEq("shape [4294967296, 4294967296] has more elements than a signed 64-bit "
                "count holds")));
  // An empty axis does not hide an overflowing product of the others.
  EXPECT_THROW(NdArray<std::uint8_t>::zeros({0, big, big}), Panic);
}

TEST(NdArray, BuildsFromElementsAndFunctions) {
  auto a = NdArray<int>::from_elements({2, 3}, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(a(1, 2), 6);
  EXPECT_EQ(to_debug(a), "[[1, 2, 3], [4, 5, 6]]");
  auto r =
      NdArray<int>::try_from_elements(std::vector<std::uint64_t>{2, 2}, std::vector<int>{1, 2, 3});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "shape [2, 2] needs 4 elements but 3 were given");

  std::vector<std::vector<std::uint64_t>> seen;
  auto b = NdArray<int>::from_fn({2, 2}, [&](std::span<const std::uint64_t> i) {
    seen.emplace_back(i.begin(), i.end());
    return static_cast<int>(10 * i[0] + i[1]);
  });
  EXPECT_EQ(b, NdArray<int>::from_elements({2, 2}, {0, 1, 10, 11}));
  EXPECT_EQ(seen, (std::vector<std::vector<std::uint64_t>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

TEST(NdArray, CopiesDeepAndReshapes) {
  NdArray<int> a = iota({2, 3});
  NdArray<int> b = a;
  b(0, 0) = 42;
  EXPECT_EQ(a(0, 0), 0);
  NdArray<int> c = std::move(b).into_shape({3, 2});
  EXPECT_EQ(c(2, 1), 5);
  EXPECT_EQ(c(0, 0), 42);
  auto bad = std::move(c).try_into_shape(std::vector<std::uint64_t>{4, 2});
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().message(),
            "incompatible shapes: cannot reshape shape [3, 2] into shape [4, 2]");
}

TEST(NdArray, ElementAccessIsBoundsChecked) {
  NdArray<int> a = iota({2, 3});
  EXPECT_EQ(a(1, 1), 4);
  EXPECT_THAT([&] { a(2, 0); },
              ThrowsMessage<Panic>(StrEq("index [2, 0] is out of bounds for shape [2, 3]")));
  EXPECT_THAT([&] { a.at({1}); },
              ThrowsMessage<Panic>(StrEq("index [1] is out of bounds for shape [2, 3]")));
  EXPECT_THAT([&] { a(-1, 0); }, ThrowsMessage<Panic>(StrEq("index -1 is negative")));
  std::vector<std::uint64_t> out{0, 3};
  EXPECT_EQ(a.view().get(out), nullptr);
}

// Views are checked against hand-written tables of their shapes, strides and
// elements in row-major order.
struct ViewCase {
  const char* name;
  std::function<NdView<int>(const NdArray<int>&)> make;
  std::vector<std::uint64_t> shape;
  std::vector<std::int64_t> strides;
  std::vector<int> elements;
};

class Views : public ::testing::TestWithParam<ViewCase> {};

TEST_P(Views, MatchTable) {
  const ViewCase& c = GetParam();
  NdArray<int> a = iota({2, 3, 4});
  NdView<int> v = c.make(a);
  EXPECT_EQ(shape_of(v), c.shape);
  EXPECT_THAT(v.strides(), ElementsAreArray(c.strides));
  EXPECT_EQ(v.to_vec(), c.elements);
  std::vector<int> iterated;
  for (int x : v) iterated.push_back(x);
  EXPECT_EQ(iterated, c.elements);
  NdArray<int> owned = v.to_owned();
  EXPECT_TRUE(owned.view().is_standard_layout());
  EXPECT_EQ(owned.to_vec(), c.elements);
}

INSTANTIATE_TEST_SUITE_P(
    NdView, Views,
    ::testing::Values(
        ViewCase{"permuted",
                 [](const NdArray<int>& a) {
                   return a.permuted_axes({2, 0, 1}).slice_axis(0, {0, 2, 1});
                 },
                 {2, 2, 3},
                 {1, 12, 4},
                 {0, 4, 8, 12, 16, 20, 1, 5, 9, 13, 17, 21}},
        ViewCase{"negative_steps",
                 [](const NdArray<int>& a) {
                   return a.slice({{1, std::nullopt, 1}, {0, std::nullopt, -2}, {-3, 4, -1}});
                 },
                 {1, 2, 3},
                 {0, -8, -1},
                 {23, 22, 21, 15, 14, 13}},
        ViewCase{"step_larger_than_range",
                 [](const NdArray<int>& a) {
                   return a.slice({{}, {2, 3, 5}, {0, 4, 3}});
                 },
                 {2, 1, 2},
                 {12, 0, 3},
                 {8, 11, 20, 23}},
        ViewCase{"end_below_start_is_empty",
                 [](const NdArray<int>& a) {
                   return a.slice({{}, {2, 1, 1}, {}});
                 },
                 {2, 0, 4},
                 {12, 0, 1},
                 {}},
        ViewCase{"index_axis",
                 [](const NdArray<int>& a) { return a.index_axis(1, 2); },
                 {2, 4},
                 {12, 1},
                 {8, 9, 10, 11, 20, 21, 22, 23}},
        ViewCase{"broadcast",
                 [](const NdArray<int>& a) {
                   return a.index_axis(0, 1)
                       .index_axis(0, 0)
                       .slice_axis(0, {0, 2, 1})
                       .insert_axis(1)
                       .broadcast({2, 2, 3});
                 },
                 {2, 2, 3},
                 {0, 1, 0},
                 {12, 12, 12, 13, 13, 13, 12, 12, 12, 13, 13, 13}},
        ViewCase{
            "insert_and_remove_axis",
            [](const NdArray<int>& a) {
              return a.insert_axis(3, 2).index_axis(0, 0).slice_axis(0, {0, 1, 1}).remove_axis(0);
            },
            {4, 2},
            {1, 0},
            {0, 0, 1, 1, 2, 2, 3, 3}},
        ViewCase{"reshape_of_standard_slice",
                 [](const NdArray<int>& a) {
                   return a.index_axis(0, 1).reshape({2, 6});
                 },
                 {2, 6},
                 {6, 1},
                 {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

TEST(NdView, SlicingChecksRangesWithTheirMessages) {
  NdArray<int> a = iota({4});
  EXPECT_THAT(
      [&] {
        a.slice_axis(0, {0, 5, 1});
      },
      ThrowsMessage<Panic>(StrEq("assertion failed: end <= axis_len")));
  EXPECT_THAT(
      [&] {
        a.slice_axis(0, {5, 9, 1});
      },
      ThrowsMessage<Panic>(StrEq("assertion failed: start <= axis_len")));
  EXPECT_THAT(
      [&] {
        a.slice_axis(0, {0, 2, 0});
      },
      ThrowsMessage<Panic>(StrEq("assertion failed: step != 0")));
  EXPECT_THAT(
      [&] {
        a.slice_axis(0, {-5, std::nullopt, 1});
      },
      ThrowsMessage<Panic>(StrEq("attempt to subtract with overflow")));
  EXPECT_EQ(a.slice_axis(0, {-1, std::nullopt, 1}).to_vec(), std::vector<int>{3});
  EXPECT_EQ(a.slice_axis(0, {1, 4, -2}).to_vec(), (std::vector<int>{3, 1}));
}

TEST(NdView, RefusesInvalidViewOperations) {
  NdArray<int> a = iota({2, 3});
  EXPECT_THAT(
      [&] {
        a.permuted_axes({0, 0});
      },
      ThrowsMessage<Panic>(StrEq("axes [0, 0] are not a permutation of 2 axes")));
  EXPECT_THAT(
      [&] { a.view().remove_axis(1); },
      ThrowsMessage<Panic>(StrEq("axis 1 has length 3: only an axis of length 1 can be removed")));
  EXPECT_THAT([&] { a.insert_axis(3); },
              ThrowsMessage<Panic>(StrEq("insertion index (is 3) should be <= len (is 2)")));
  auto b = a.view().try_broadcast(std::vector<std::uint64_t>{2, 2});
  ASSERT_FALSE(b);
  EXPECT_EQ(b.error().message(), "cannot broadcast shape [2, 3] to shape [2, 2]");
  auto r = a.permuted_axes({1, 0}).try_reshape(std::vector<std::uint64_t>{6});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(),
            "incompatible layout: only a view in standard layout can be reshaped");
}

TEST(NdView, ViewsOverRawMemoryStayInside) {
  std::vector<int> memory(10);
  std::iota(memory.begin(), memory.end(), 0);
  // A reversed, strided view whose first element sits at offset 9.
  NdView<int> v = NdView<int>::from_parts(memory, std::vector<std::uint64_t>{2, 3},
                                          std::vector<std::int64_t>{-1, -3}, 9);
  EXPECT_EQ(v.to_vec(), (std::vector<int>{9, 6, 3, 8, 5, 2}));
  auto outside = NdView<int>::try_from_parts(memory, std::vector<std::uint64_t>{2, 4},
                                             std::vector<std::int64_t>{-1, -3}, 9);
  ASSERT_FALSE(outside);
  EXPECT_EQ(outside.error().message(),
            "a view of shape [2, 4] with strides [-1, -3] at offset 9 reaches outside its memory "
            "of 10 elements");
  // Without elements nothing is reached, wherever the offset points.
  EXPECT_TRUE(NdView<int>::try_from_parts(memory, std::vector<std::uint64_t>{0, 4},
                                          std::vector<std::int64_t>{1, 100}, 50));
  EXPECT_THROW(NdView<int>::from_slice(memory, {3, 4}), Panic);
}

TEST(NdView, MutableViewsWriteThrough) {
  NdArray<int> a = iota({3, 4});
  NdViewMut<int> m = a.view_mut().slice({{0, 3, 2}, {1, 3, 1}});
  m.fill(-1);
  EXPECT_EQ(a.to_vec(), (std::vector<int>{0, -1, -1, 3, 4, 5, 6, 7, 8, -1, -1, 11}));
  m(1, 1) = 99;
  EXPECT_EQ(a(2, 2), 99);
  NdArray<int> src = NdArray<int>::from_elements({2, 2}, {1, 2, 3, 4});
  a.view_mut().slice({{1, 3, 1}, {0, 4, 3}}).assign(src.permuted_axes({1, 0}));
  EXPECT_EQ(a.to_vec(), (std::vector<int>{0, -1, -1, 3, 1, 5, 6, 3, 2, -1, 99, 4}));
  EXPECT_THAT([&] { a.view_mut().assign(src); },
              ThrowsMessage<Panic>(StrEq("shapes [3, 4] and [2, 2] differ")));
}

TEST(NdView, AssignBetweenOverlappingViewsReadsTheOldValues) {
  NdArray<int> a = iota({6});
  a.view_mut().slice({{1, 6, 1}}).assign(a.slice({{0, 5, 1}}));
  EXPECT_EQ(a.to_vec(), (std::vector<int>{0, 0, 1, 2, 3, 4}));
  NdArray<int> b = iota({5});
  b.view_mut().assign(b.slice({{0, std::nullopt, -1}}));
  EXPECT_EQ(b.to_vec(), (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST(NdView, MapAndZipVisitRowMajor) {
  NdArray<int> a = iota({2, 3});
  NdArray<double> halves = a.permuted_axes({1, 0}).map([](int x) { return x / 2.0; });
  EXPECT_EQ(shape_of(halves), (std::vector<std::uint64_t>{3, 2}));
  EXPECT_EQ(halves.to_vec(), (std::vector<double>{0, 1.5, 0.5, 2, 1, 2.5}));
  NdArray<std::int64_t> sums =
      zip_map(a.view(), a.slice({{0, std::nullopt, -1}, {}}),
              [](int x, int y) { return static_cast<std::int64_t>(x) * 10 + y; });
  EXPECT_EQ(sums.to_vec(), (std::vector<std::int64_t>{3, 14, 25, 30, 41, 52}));
  NdArray<bool> even = a.map([](int x) { return x % 2 == 0; });
  EXPECT_EQ(to_debug(even), "[[true, false, true], [false, true, false]]");
  EXPECT_THROW(zip_map(a.view(), a.permuted_axes({1, 0}), [](int x, int y) { return x + y; }),
               Panic);
}

TEST(NdView, WorksForAnyTriviallyCopyableElement) {
  struct Pair {
    std::int16_t a;
    std::int16_t b;
    std::int16_t c;
  };
  NdArray<Pair> p = NdArray<Pair>::zeros({2, 3});
  p(1, 2) = {1, 2, 3};
  NdArray<Pair> t = p.permuted_axes({1, 0}).to_owned();
  EXPECT_EQ(t(2, 1).c, 3);
  EXPECT_EQ(t(0, 0).a, 0);
}

TEST(NdView, ExactChunksCutBlocks) {
  NdArray<int> a = iota({4, 5});
  auto chunks = a.view().exact_chunks(std::vector<std::uint64_t>{2, 2});
  EXPECT_THAT(chunks.grid(), ElementsAre(2, 2));
  ASSERT_EQ(chunks.count(), 4u);
  EXPECT_EQ(chunks.chunk(1).to_vec(), (std::vector<int>{2, 3, 7, 8}));
  EXPECT_EQ(chunks.chunk(2).to_vec(), (std::vector<int>{10, 11, 15, 16}));
  EXPECT_THROW(chunks.chunk(4), Panic);
  NdArray<int> e = NdArray<int>::zeros({0, 3});
  auto empty = e.view().exact_chunks(std::vector<std::uint64_t>{0, 3});
  EXPECT_EQ(empty.count(), 1u);
  EXPECT_TRUE(empty.chunk(0).is_empty());
}

TEST(Matmul, MatchesPlainProductForStridedOperands) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> dist(-1, 1);
  NdArray<double> a = NdArray<double>::zeros({5, 7});
  NdArray<double> b = NdArray<double>::zeros({4, 7});
  for (double& x : a) x = dist(rng);
  for (double& x : b) x = dist(rng);
  // b transposed and its rows reversed: strides [1, -7].
  NdView<double> bt = b.permuted_axes({1, 0}).slice({{}, {0, std::nullopt, -1}});
  NdArray<double> c = matmul(a.view(), bt);
  ASSERT_EQ(shape_of(c), (std::vector<std::uint64_t>{5, 4}));
  for (std::uint64_t i = 0; i < 5; ++i)
    for (std::uint64_t j = 0; j < 4; ++j) {
      double want = 0;
      for (std::uint64_t k = 0; k < 7; ++k) want += a(i, k) * bt(k, j);
      EXPECT_NEAR(c(i, j), want, 1e-12);
    }
  EXPECT_THAT([&] { matmul(a.view(), a.view()); },
              ThrowsMessage<Panic>(StrEq("cannot multiply matrices of shapes [5, 7] and [5, 7]")));
  NdArray<float> tall = NdArray<float>::zeros({3, 0});
  NdArray<float> wide = NdArray<float>::zeros({0, 2});
  NdArray<float> z = matmul(tall.view(), wide.view());
  EXPECT_EQ(shape_of(z), (std::vector<std::uint64_t>{3, 2}));
}

}  // namespace
}  // namespace npu
