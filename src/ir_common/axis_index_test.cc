#include "ir_common/axis_index.h"

#include <gtest/gtest.h>

#include <set>

#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu {
namespace {
TEST(AxisIndex, FormsAndRange) {
  EXPECT_EQ(to_debug(AxisIndex(3)), "AxisIndex(3)");
  EXPECT_EQ(to_display(AxisIndex(3)), "3");
  EXPECT_EQ(stored::encode(AxisIndex(7)), std::vector<uint8_t>{7});
  EXPECT_EQ(AxisIndex::try_from(255)->value, 255);
  EXPECT_EQ(AxisIndex::try_from(256).error().display(),
            "out of range integral type conversion attempted");
  std::set<AxisIndex> s{AxisIndex(2), AxisIndex(1)};
  EXPECT_EQ(s.begin()->value, 1);
}
}  // namespace
}  // namespace npu
