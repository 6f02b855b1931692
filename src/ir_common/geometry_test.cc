#include "ir_common/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "alu/window.h"
#include "utils/core/error.h"
#include "utils/core/stored.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

using npu::testing::panic_message;

namespace npu {
namespace {

TEST(Clipping, IntersectionAndContainment) {
  EXPECT_EQ(clip_range_intersection({-1, 1}, {0, 2}), (Clipping{0, 1}));
  EXPECT_EQ(clip_range_intersection({-1, 1}, {std::nan(""), 0.5}), (Clipping{-1, 0.5}));
  EXPECT_EQ(panic_message([] {
              clip_range_intersection({0, 1}, {2, 3});
            }),
            "clip_min(2) <= clip_max(1)");
  EXPECT_EQ(panic_message([] {
              clip_range_intersection({std::nan(""), std::nan("")}, {std::nan(""), std::nan("")});
            }),
            "clip_min(NaN) <= clip_max(NaN)");
  Clipping unit{-1, 1};
  EXPECT_TRUE(unit.contains({0, 1}));
  EXPECT_TRUE(unit.contains(unit));
  EXPECT_FALSE(unit.contains({-2, 0}));
  EXPECT_FALSE(unit.contains({std::nan(""), 0}));
  EXPECT_EQ(to_display(unit), "(Min: -1, Max: 1)");
  EXPECT_EQ(to_debug(unit), "Clipping { min: -1.0, max: 1.0 }");
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(to_display(Clipping{-inf, inf}), "(Min: -inf, Max: inf)");
}

TEST(Geometry, SamePadding) {
  struct Row {
    std::uint64_t input, kernel, stride, dilation;
    std::uint64_t first, second;
  };
  const Row rows[] = {
      {5, 3, 2, 1, 1, 1},
      {4, 3, 2, 1, 0, 1},
      {7, 1, 1, 1, 0, 0},
      {6, 3, 1, 2, 2, 2},
  };
  for (const auto& r : rows) {
    Padding p = same_padding({r.input, r.input}, {r.kernel, r.kernel}, {r.stride, r.stride},
                             {r.dilation, r.dilation});
    EXPECT_EQ(p, (Padding{r.first, r.first, r.second, r.second})) << r.input << " " << r.kernel;
  }
  EXPECT_EQ(alu::dilated_kernel_size(3, 2), 5u);
  EXPECT_EQ(panic_message([] { same_padding({4, 4}, {0, 3}, {1, 1}, {1, 1}); }), "kernel(0) > 0");
  EXPECT_EQ(panic_message([] {
              same_padding({4, 4}, {3, 3}, {1, 0}, {1, 1});
            }),
            "attempt to calculate the remainder with a divisor of zero");
  EXPECT_EQ(panic_message([] { alu::dilated_kernel_size(3, 1ull << 63); }),
            "attempt to multiply with overflow");
  EXPECT_EQ(to_display(HeightWidth{3, 4}), "(H: 3, W: 4)");
  EXPECT_EQ(to_debug(HeightWidth{2, 1}), "HeightWidth { height: 2, width: 1 }");
  EXPECT_EQ(to_display(Padding{0, 1, 1, 1}), "(T: 0, L: 1, B: 1, R: 1)");
}

TEST(Geometry, AxisOperations) {
  const std::pair<AxisOperation, const char*> rows[] = {
      {AxisOperation::Pad{1, 2}, "Pad A1 2"},
      {AxisOperation::Split{0, 4}, "Split A0 4"},
      {AxisOperation::Permute{{0, 2, 1}}, "Permute [0, 2, 1]"},
      {AxisOperation::Slice{3, 8}, "Slice A3 8"},
      {AxisOperation::Merge{1, 16}, "Merge A1 A2 16"},
      {AxisOperation::Tile{2, 3}, "Tile A2 3"},
      {AxisOperation::Untile{2, 3}, "Untile A2 3"},
  };
  for (const auto& [op, text] : rows) EXPECT_EQ(to_display(op), text);
  EXPECT_EQ(panic_message([] {
              to_display(AxisOperation(AxisOperation::Merge{~0ull, 1}));
            }),
            "attempt to add with overflow");
  AxisOperations ops{{AxisOperation::Merge{1, 16}, AxisOperation::Permute{{1, 0}}}};
  EXPECT_EQ(to_debug(ops),
            "AxisOperations { inner: [Merge { outer_axis: 1, inner_size: 16 }, Permute { "
            "permutation: [1, 0] }] }");
  auto bytes = stored::encode(ops);
  EXPECT_EQ(bytes[8], 4);  // the variant index of Merge
  EXPECT_EQ(stored::decode<AxisOperations>(bytes).value(), ops);
}

}  // namespace
}  // namespace npu
