// The array-level bodies and shape questions of the tensor data operations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ir_common/tensor/pad.h"
#include "ir_common/tensor/repeat.h"
#include "ir_common/tensor/shape_helpers.h"
#include "ir_common/tensor/slice.h"
#include "ir_common/testing.h"
#include "utils/algo/ndarray.h"

namespace npu {
namespace {

using testing::lowered;

using Sizes = std::vector<std::uint64_t>;

TEST(PlanSlice, DescriptorsPerRange) {
  struct Case {
    AxisRange range;
    StridedRange expected;
    std::uint64_t size;
  };
  const Case cases[] = {
      {{0, 1, 3, 2}, {1, 6, 2}, 3},    // elements 1, 3, 5
      {{0, 4, 3, -1}, {2, 5, -1}, 3},  // elements 4, 3, 2
      {{0, 7, 1, 1}, {6, 7, 1}, 1},    // start moved onto the last element
      {{0, 2, 0, 1}, {0, 0, 1}, 0},    // an empty axis
      {{0, 0, 7, 1}, {0, 7, 1}, 7},    // the whole axis
  };
  for (const Case& c : cases) {
    Sizes sizes{7};
    auto plan = unwrap(plan_slice(sizes, std::span(&c.range, 1)));
    EXPECT_EQ(plan.ranges.at(0), c.expected) << to_debug(c.range);
    EXPECT_EQ(plan.sizes.at(0), c.size);
  }
}

TEST(PlanSlice, RefusesRangesThatDoNotFit) {
  Sizes sizes{2, 3, 4};
  std::vector<AxisRange> longer{{1, 0, 4, 1}};
  EXPECT_ERROR(plan_slice(sizes, longer), "sliced size must be smaller or equal to original size");
  std::vector<AxisRange> below{{2, 1, 3, -1}};  // would keep 1, 0, -1
  EXPECT_ERROR(plan_slice(sizes, below),
               "the range StridedRange { start: -1, end: Some(2), step: -1 } does not fit axis 2 "
               "of length 4");
  std::vector<AxisRange> zero_step{{2, 0, 2, 0}};
  EXPECT_ERROR(plan_slice(sizes, zero_step), "the step of axis 2 should not be zero");
  std::vector<AxisRange> beyond{{3, 0, 1, 1}};
  EXPECT_PANIC(plan_slice(sizes, beyond), "index out of bounds: the len is 3 but the index is 3");
  // A later range of the same axis wins; both are checked first.
  std::vector<AxisRange> twice{{1, 0, 1, 1}, {1, 1, 2, 1}};
  auto plan = unwrap(plan_slice(sizes, twice));
  EXPECT_EQ(plan.sizes, (Sizes{2, 2, 4}));
  EXPECT_EQ(plan.ranges[1], (StridedRange{1, 3, 1}));
  Sizes empty_axis{0};
  std::vector<AxisRange> one{{0, 0, 1, 1}};
  EXPECT_ERROR(plan_slice(empty_axis, one),
               "sliced size must be smaller or equal to original size");
}

TEST(RepeatArray, TilesTheWholeArray) {
  auto a = NdArray<int>::from_elements({2, 3}, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(unwrap(repeat_array<int>(a, 1, 2)),
            NdArray<int>::from_elements({2, 6}, {1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6}));
  EXPECT_EQ(unwrap(repeat_array<int>(a, 0, 2)),
            NdArray<int>::from_elements({4, 3}, {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(unwrap(repeat_array<int>(a, 0, 1)), a);
  EXPECT_ERROR(repeat_array<int>(a, 0, 0), "unsupported operation");
  EXPECT_ERROR(repeat_array<int>(a, 2, 2), "out of bounds indexing");
  EXPECT_ERROR(repeat_array<int>(a, 0, std::uint64_t{1} << 63), "arithmetic overflow");
}

TEST(ExpandDiagonalArray, DataOnTheDiagonalFillElsewhere) {
  auto one = NdArray<int>::from_elements({1, 1}, {7});
  EXPECT_EQ(expand_diagonal_array<int>(one, 0, 1, Sizes{2, 2}, -1),
            NdArray<int>::from_elements({2, 2}, {7, -1, -1, 7}));
  auto row = NdArray<int>::from_elements({1, 3}, {1, 2, 3});
  EXPECT_EQ(expand_diagonal_array<int>(row, 0, 1, Sizes{2, 6}, 0),
            NdArray<int>::from_elements({2, 6}, {1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0}));
  // The same axis twice tiles it.
  auto v = NdArray<int>::from_elements({2}, {1, 2});
  EXPECT_EQ(expand_diagonal_array<int>(v, 0, 0, Sizes{6}, 0),
            NdArray<int>::from_elements({6}, {1, 2, 1, 2, 1, 2}));
}

TEST(RealRange, NaNCountsAboveEveryNumber) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto with_nan = NdArray<double>::from_elements({3}, {3.0, nan, -1.0});
  auto [lo, hi] = real_range(with_nan);
  EXPECT_EQ(lo, -1.0);
  EXPECT_TRUE(std::isnan(hi));
  auto leading_nan = NdArray<double>::from_elements({2}, {nan, 2.0});
  EXPECT_EQ(real_range(leading_nan).first, 2.0);
  auto plain = NdArray<double>::from_elements({2}, {3.0, -1.0});
  EXPECT_EQ(real_range(plain), (std::pair{-1.0, 3.0}));
}

TEST(ShapeHelpers, StridesDensityAndSliceLayout) {
  TensorShape plain = UnlabeledShape(Sizes{2, 3, 4});
  EXPECT_EQ(stride_at(plain, 0), 12u);
  EXPECT_EQ(stride_at(plain, 1), 4u);
  EXPECT_EQ(stride_at(plain, 2), 1u);
  EXPECT_EQ(stride_at(plain, 3), std::nullopt);
  EXPECT_TRUE(is_dense(plain));
  EXPECT_FALSE(has_slice_layout(plain));
  TensorShape padded = lowered(2, 3, 8);
  EXPECT_FALSE(is_dense(padded));
  EXPECT_TRUE(has_slice_layout(padded));
  EXPECT_EQ(last_dim_alignment(padded), 8u);
  EXPECT_EQ(last_dim_alignment(plain), std::nullopt);
  EXPECT_TRUE(is_dense(TensorShape(lowered(2, 8, 8))));
}

TEST(ShapeHelpers, PositionOfAxisTag) {
  AxisTag k = LabelTag{"K"};
  AxisTag k2 = LabelStrideTag{"K", 2};
  BufferShape shape{{{k, 2}}, {{k2, 3}}, {{AxisTag(LabelTag{"T"}), 4}}, 4};
  EXPECT_EQ(position_of_axis_tag(k, shape), 0u);
  EXPECT_EQ(position_of_axis_tag(k2, shape), 1u);
  EXPECT_EQ(position_of_axis_tag(LabelStrideTag{"K", 3}, shape), std::nullopt);
  EXPECT_EQ(position_of_axis_tag(LabelTag{"T"}, shape), 2u);
  EXPECT_EQ(to_display(lazy_code_set()), "[H,C,W]");
  EXPECT_EQ(&lazy_code_set(), &lazy_code_set());
}

TEST(PlanTensorPadding, SizesPairsAndChecks) {
  TensorShape shape = UnlabeledShape(Sizes{2, 3});
  std::vector<PadEntry> entries{{0, 1, 0}, {1, 0, 2}};
  auto plan = plan_tensor_padding(shape, entries);
  EXPECT_EQ(plan.shape.unaligned_sizes(), (Sizes{3, 5}));
  EXPECT_EQ(plan.pairs, (std::vector<utils::PadPair>{{1, 0}, {0, 2}}));
  // A later entry of an axis wins, sized from the size before the call.
  std::vector<PadEntry> twice{{1, 2, 0}, {1, 0, 1}};
  plan = plan_tensor_padding(shape, twice);
  EXPECT_EQ(plan.shape.unaligned_sizes(), (Sizes{2, 4}));
  EXPECT_EQ(plan.pairs, (std::vector<utils::PadPair>{{0, 0}, {0, 1}}));
  // Each stride check sees the sizes the entries before it set.
  TensorShape empty = UnlabeledShape(Sizes{2, 0});
  std::vector<PadEntry> grow_first{{1, 1, 0}, {0, 1, 0}};
  EXPECT_EQ(plan_tensor_padding(empty, grow_first).shape.unaligned_sizes(), (Sizes{3, 1}));
  std::vector<PadEntry> grow_last{{0, 1, 0}, {1, 1, 0}};
  EXPECT_PANIC(plan_tensor_padding(empty, grow_last),
               "assertion `left != right` failed\n  left: 0\n right: 0");
  std::vector<PadEntry> beyond{{2, 1, 0}};
  EXPECT_PANIC(plan_tensor_padding(shape, beyond),
               "index out of bounds: the len is 2 but the index is 2");
  std::vector<PadEntry> huge{{0, std::uint64_t{1} << 63, 0}};
  EXPECT_PANIC(plan_tensor_padding(shape, huge),
               "padding amount 9223372036854775810 exceeds the signed 64-bit range");
  std::vector<PadEntry> wraps{{0, UINT64_MAX, 0}};
  EXPECT_PANIC(plan_tensor_padding(shape, wraps), "attempt to add with overflow");
}

}  // namespace
}  // namespace npu
