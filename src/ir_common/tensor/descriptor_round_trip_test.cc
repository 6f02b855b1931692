// Arbitrary values of the descriptor, quantization-option, strided-shape,
// axis-entry and padding records write, read back equal and write the same
// bytes again; damaged bytes read as a value or an error.

#include <gtest/gtest.h>

#include "ir_common/axis/axis_desc.h"
#include "ir_common/axis/axis_tag.h"
#include "ir_common/axis/padding.h"
#include "ir_common/option_quantization.h"
#include "ir_common/shape/strided_shape.h"
#include "ir_common/tensor/tensor_descriptor.h"
#include "utils/core/arbitrary.h"

namespace npu {
namespace {

TEST(StoredForms, DescriptorsPaddingAndAxisEntriesRoundTrip) {
  testing::Arbitrary a(3);
  auto check = [&]<typename T>(T*) {
    EXPECT_TRUE(testing::round_trips<T>(a, 50)) << typeid(T).name();
    testing::read_damaged<T>(a, 500);
  };
  check(static_cast<TensorDescriptor*>(nullptr));
  check(static_cast<OptionQuantizationParameters*>(nullptr));
  check(static_cast<StridedShape*>(nullptr));
  check(static_cast<AxisPosition*>(nullptr));
  check(static_cast<AxisDesc*>(nullptr));
  check(static_cast<TileAxisSize*>(nullptr));
  check(static_cast<PaddingInfo*>(nullptr));
  check(static_cast<GeneralPadding*>(nullptr));
}

}  // namespace
}  // namespace npu
