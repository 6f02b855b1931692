#include "utils/algo/array/axis_helpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <numeric>

namespace npu::utils {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using U = std::vector<std::uint64_t>;
using I = std::vector<std::int64_t>;

TEST(AxesToUsize, ConvertsOrRefusesNegatives) {
  EXPECT_THAT(axes_to_usize(I{}), IsEmpty());
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  EXPECT_THAT(axes_to_usize(I{0, 5, max}), ElementsAre(0, 5, std::uint64_t{max}));
  EXPECT_THAT(
      [] {
        axes_to_usize(I{3, -1, 4});
      },
      ThrowsMessage<Panic>(
          StrEq("called `Result::unwrap()` on an `Err` value: TryFromIntError(())")));
}

TEST(AxisLists, PickLengthsAndStridesOfAxes) {
  std::vector<int> memory(24);
  NdView<int> v = NdView<int>::from_slice(memory, {2, 3, 4}).slice({{}, {0, 3, -1}, {}});
  EXPECT_THAT(dims_of_axes(v, U{2, 0, 1}), ElementsAre(4, 2, 3));
  EXPECT_THAT(dims_of_axes(v, U{1, 1}), ElementsAre(3, 3));
  EXPECT_THAT(dims_of_axes(v, U{}), IsEmpty());
  EXPECT_THAT(strides_of_axes(v, U{1, 2}), ElementsAre(-4, 1));
  EXPECT_THAT(strides_of_axes(v.insert_axis(0, 5), U{0}), ElementsAre(0));
  EXPECT_THAT(
      [&] {
        dims_of_axes(v, U{0, 3});
      },
      ThrowsMessage<Panic>(StrEq("index out of bounds: the len is 3 but the index is 3")));
}

TEST(CollectIndexVec, RunningProductsFromTheBack) {
  EXPECT_THAT(collect_index_vec(1, U{2, 3, 4}, 3), ElementsAre(1, 4, 12));
  EXPECT_THAT(collect_index_vec(1, U{2, 3, 4}, 0), IsEmpty());
  EXPECT_THAT(collect_index_vec(1, U{5}, 1), ElementsAre(1));
  EXPECT_THAT(collect_index_vec(1, U{2, 3}, 5), ElementsAre(1, 3, 6));
}

TEST(RowMajorStrides, ChecksTheWholeProduct) {
  EXPECT_THAT(row_major_strides(U{}), IsEmpty());
  EXPECT_THAT(row_major_strides(U{5}), ElementsAre(1));
  EXPECT_THAT(row_major_strides(U{2, 3, 4}), ElementsAre(12, 4, 1));
  EXPECT_THAT(row_major_strides(U{3, 0, 4}), ElementsAre(0, 4, 1));
  EXPECT_THAT(row_major_strides(U{0, 7}), ElementsAre(7, 1));
  const std::uint64_t big = std::uint64_t{1} << 32;
  EXPECT_THAT(row_major_strides(U{big, 0, big}), ElementsAre(0, big, 1));
  EXPECT_THAT(
      [&] {
        row_major_strides(U{big, big});
      },
      ThrowsMessage<Panic>(StrEq("attempt to multiply with overflow")));
}

TEST(StridesWithZeroAxes, ZerosOnListedPositions) {
  EXPECT_THAT(strides_with_zero_axes(U{1}, U{4, 1}, 0, 3), ElementsAre(4, 0, 1));
  EXPECT_THAT(strides_with_zero_axes(U{}, U{4, 1, 9}, 0, 2), ElementsAre(4, 1));
  EXPECT_THAT(strides_with_zero_axes(U{0, 1, 7, 0}, U{}, 0, 2), ElementsAre(0, 0));
  EXPECT_THAT(strides_with_zero_axes(U{}, U{}, 3, 1), IsEmpty());
  EXPECT_THAT([] { strides_with_zero_axes(U{}, U{4}, 0, 2); },
              ThrowsMessage<Panic>(StrEq("called `Option::unwrap()` on a `None` value")));
}

TEST(RemoveAxisDyn, KeepsIndexZeroOrLeavesTheViewUnchanged) {
  std::vector<int> memory(6);
  std::iota(memory.begin(), memory.end(), 0);
  NdView<int> v = NdView<int>::from_parts(memory, U{2, 1, 3}, I{3, 3, 1}, 0);
  remove_axis_dyn(v, 1);
  EXPECT_THAT(v.shape(), ElementsAre(2, 3));
  EXPECT_THAT(v.strides(), ElementsAre(3, 1));
  EXPECT_THAT([&] { remove_axis_dyn(v, 3); },
              ThrowsMessage<Panic>(StrEq("removal index (is 3) should be < len (is 2)")));
  EXPECT_THAT(v.shape(), ElementsAre(2, 3));
  // A reversed axis is no obstacle: the view keeps presenting its elements.
  NdView<int> r = v.slice({{0, std::nullopt, -1}, {}});
  remove_axis_dyn(r, 1);
  EXPECT_EQ(r.to_vec(), (std::vector<int>{3, 0}));
  remove_axis_dyn(r, 0);
  EXPECT_EQ(r.ndim(), 0u);
  EXPECT_EQ(r.at({}), 3);
  // An axis of length 0 holds no element to present.
  NdView<int> e = v.slice({{0, 0, 1}, {}});
  EXPECT_THROW(remove_axis_dyn(e, 0), Panic);
  EXPECT_THAT(e.shape(), ElementsAre(0, 3));
}

}  // namespace
}  // namespace npu::utils
