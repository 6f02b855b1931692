#include "ir/tu_ops/tessaryn/axis_info.h"

#include <gtest/gtest.h>

#include "ir_common/stored_testing.h"
#include "utils/core/testing.h"

namespace npu::ir::tu_ops::tessaryn {
namespace {

using testing::cat;
using testing::expect_stored;
using testing::str;
using testing::u32le;
using testing::u64le;

TEST(TessarynAxisInfo, StoredForm) {
  AxisTagSize w(tag_label("W"), 4);
  testing::Bytes w_bytes = cat({u32le(1), str("W"), u64le(4)});
  // Leaf: 4 + the axis's size + 8; Merged: 4 + 16 + the axis's size.
  expect_stored(AxisInfo{AxisInfo::Leaf{w, 2}}, cat({u32le(0), w_bytes, u64le(2)}));
  expect_stored(AxisInfo{AxisInfo::Merged{3, 5, w}}, cat({u32le(1), u64le(3), u64le(5), w_bytes}));
  EXPECT_ERROR(stored::decode<AxisInfo>(u32le(2)),
               "invalid value: integer `2`, expected variant index 0 <= i < 2");
}

}  // namespace
}  // namespace npu::ir::tu_ops::tessaryn
