#include "ir_common/shape_with_stride.h"

#include <gtest/gtest.h>

#include "utils/core/error.h"
#include "utils/core/text.h"

namespace npu {
namespace {

TEST(ShapeWithStride, Extent) {
  EXPECT_EQ((ShapeWithStride{{2, 3}, {}}).extent(), 6u);
  EXPECT_EQ((ShapeWithStride{{2, 3}, {4, 1}}).extent(), 7u);
  EXPECT_EQ((ShapeWithStride{{2, 0}, {4, 1}}).extent(), 0u);
  EXPECT_EQ((ShapeWithStride{{2, 0}, {}}).extent(), 0u);
  EXPECT_EQ((ShapeWithStride{{}, {}}).extent(), 1u);
  EXPECT_EQ((ShapeWithStride{{0}, {1, 2}}).extent(), 0u);  // a zero size answers first
  try {
    (void)ShapeWithStride{{1ull << 40, 1ull << 40}, {}}.extent();
    FAIL();
  } catch (const Panic& p) {
    EXPECT_EQ(p.message(), "attempt to multiply with overflow");
  }
  EXPECT_THROW((void)(ShapeWithStride{{2, 3}, {1}}).extent(), Panic);
  EXPECT_EQ(to_debug(ShapeWithStride::from_shape(std::vector<std::uint64_t>{2, 3})),
            "ShapeWithStride { shape: [2, 3], stride: [] }");
  EXPECT_EQ((ShapeWithStride{{2, 3, 4}, {}}).strides(), (std::vector<std::uint64_t>{12, 4, 1}));
  EXPECT_EQ((ShapeWithStride{{2, 3}, {1, 2}}).strides(), (std::vector<std::uint64_t>{1, 2}));
}

}  // namespace
}  // namespace npu
