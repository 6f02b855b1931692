#include "ir_common/axis/padding.h"

#include <gtest/gtest.h>

#include "ir_common/testing.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu {
namespace {

TEST(GeneralPadding, WindowOutput) {
  struct Case {
    uint64_t length, begin, end, stride, dilation, kernel, start, size;
    bool transposed;
    GeneralPadding padding;
    uint64_t new_start, new_size;
  };
  const Case cases[] = {
      {10, 1, 1, 1, 1, 3, 0, 4, false, {1, 0}, 0, 5},
      {10, 1, 1, 1, 1, 3, 8, 2, false, {0, 1}, 7, 3},
      {10, 1, 1, 1, 1, 3, 0, 10, false, {1, 1}, 0, 10},
      {16, 0, 0, 2, 1, 1, 3, 2, false, {0, 0}, 6, 3},
      {99, 0, 0, 1, 1, 3, 0, 8, true, {0, 0}, 0, 6},
  };
  for (const Case& c : cases) {
    auto [padding, start, size] = GeneralPadding::window_output(
        c.length, {c.begin, c.end}, c.stride, c.dilation, c.kernel, c.start, c.size, c.transposed);
    EXPECT_EQ(padding, c.padding) << c.start << " " << c.size;
    EXPECT_EQ(start, c.new_start);
    EXPECT_EQ(size, c.new_size);
  }
  EXPECT_PANIC(GeneralPadding::window_output(10, {}, 1, 1, 0, 0, 1, false), "kernel(0) > 0");
  EXPECT_PANIC(GeneralPadding::window_output(10, {}, 1, 1, 3, 0, 0, false),
               "output should be greater than 0");
  EXPECT_PANIC(GeneralPadding::window_output(10, {}, 0, 1, 3, 0, 4, true),
               "attempt to divide by zero");
}

TEST(AxisOperations, InverseAndText) {
  AxisOperations ops{{{PadOp{1, 3}}, {SplitOp{2, 4}}, {PermuteOp{{0, 2, 1}}}}};
  AxisOperations inverse = ops.inverse();
  EXPECT_EQ(to_display(inverse), "Permute [0, 2, 1] \nMerge A2 A3 4 \nSlice A1 3 \n");
  EXPECT_EQ(inverse.inverse(), ops);
  AxisOperations rotate{{{PermuteOp{{2, 0, 1}}}}};
  EXPECT_EQ(rotate.inverse(), (AxisOperations{{{PermuteOp{{1, 2, 0}}}}}));
  EXPECT_EQ(to_display(AxisOperations{{{TileOp{0, 2}}, {UntileOp{1, 4}}}}),
            "Tile A0 2 \nUntile A1 4 \n");
  EXPECT_EQ(to_display(AxisOperations{}), "");
  EXPECT_EQ(to_debug(AxisOperation{MergeOp{2, 4}}), "Merge { outer_axis: 2, inner_size: 4 }");
  EXPECT_EQ(to_debug(AxisOperation{PermuteOp{{0, 2, 1}}}), "Permute { permutation: [0, 2, 1] }");
  EXPECT_PANIC((AxisOperation{PermuteOp{{0, 3}}}.inverse()),
               "index out of bounds: the len is 2 but the index is 3");
  EXPECT_EQ(to_debug(Padding{1, 2, 3, 4}), "Padding { top: 1, left: 2, bottom: 3, right: 4 }");
  EXPECT_EQ(to_debug(PadValue::Min), "Min");

  std::vector<GeneralPadding> list{{1, 2}, {3, 4}};
  auto bytes = stored::encode(list);
  EXPECT_EQ(bytes.size(), 8u + 32u);
  EXPECT_EQ(stored::decode<std::vector<GeneralPadding>>(bytes), list);
  bytes.resize(bytes.size() - 8);
  EXPECT_ERROR(stored::decode<std::vector<GeneralPadding>>(bytes),
               "io error: unexpected end of file");
}

}  // namespace
}  // namespace npu
