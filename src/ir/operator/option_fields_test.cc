#include "ir/operator/option_fields.h"

#include <gtest/gtest.h>

#include <optional>

#include "ir/operator/testing_bytes.h"
#include "utils/core/stored.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

namespace npu::ir {
namespace {

using Bytes = StoredBytes;

template <typename T>
void expect_index(T value, std::uint32_t index) {
  EXPECT_EQ(stored::encode(value), Bytes().u32(index).data) << to_debug(value);
  EXPECT_EQ(stored::decode<T>(Bytes().u32(index).data).value(), value) << to_debug(value);
}

TEST(OptionFields, EnumsAreTheirIndex) {
  expect_index(CoordinateTransformationMode::HalfPixel, 0);
  expect_index(CoordinateTransformationMode::TfCropAndResize, 4);
  expect_index(ResizeMode::Cubic, 2);
  expect_index(NearestMode::Ceil, 3);
  expect_index(ReductionType::Mul, 2);
  expect_index(DepthToSpaceMode::DepthColumnRow, 1);
  expect_index(LayoutConversionType::Terminate, 3);
  expect_index(TrfMode::Full, 2);
  expect_index(ActivationFunction::Gelu, 0);
  expect_index(BroadcastType(BroadcastType::Transpose{}), 1);

  EXPECT_EQ(stored::encode(BroadcastType(BroadcastType::Custom{TensorIndex(7)})),
            Bytes().u32(2).u64(7).data);
  EXPECT_EQ(stored::encode(UsizePair{1, 2}), Bytes().u64(1).u64(2).data);
  EXPECT_EQ(stored::encode(std::optional<TrfMode>()), Bytes().u8(0).data);
  EXPECT_EQ(stored::encode(std::optional<TrfMode>(TrfMode::SecondHalf)), Bytes().u8(1).u32(1).data);
}

TEST(OptionFields, IndexOutOfRange) {
  EXPECT_ERROR(stored::decode<CoordinateTransformationMode>(Bytes().u32(5).data),
               "invalid value: integer `5`, expected variant index 0 <= i < 5");
  EXPECT_ERROR(stored::decode<ResizeMode>(Bytes().u32(3).data),
               "invalid value: integer `3`, expected variant index 0 <= i < 3");
  EXPECT_ERROR(stored::decode<NearestMode>(Bytes().u32(4).data),
               "invalid value: integer `4`, expected variant index 0 <= i < 4");
  EXPECT_ERROR(stored::decode<ReductionType>(Bytes().u32(3).data),
               "invalid value: integer `3`, expected variant index 0 <= i < 3");
  EXPECT_ERROR(stored::decode<ActivationFunction>(Bytes().u32(1).data),
               "invalid value: integer `1`, expected variant index 0 <= i < 1");
  EXPECT_ERROR(stored::decode<TrfMode>(Bytes().u32(3).data),
               "invalid value: integer `3`, expected variant index 0 <= i < 3");
  EXPECT_ERROR(stored::decode<std::optional<TrfMode>>(Bytes().u8(2).data),
               "tag for enum is not valid, found 2");
  EXPECT_ERROR(stored::decode<BroadcastType>(Bytes().u32(2).raw({1, 2, 3}).data),
               "io error: unexpected end of file");
  EXPECT_ERROR(stored::decode<DepthToSpaceMode>(Bytes().raw({1, 0, 0}).data),
               "io error: unexpected end of file");
}

TEST(OptionFields, Texts) {
  EXPECT_EQ(to_display(DepthToSpaceMode::ColumnRowDepth), "CRD");
  EXPECT_EQ(to_display(DepthToSpaceMode::DepthColumnRow), "DCR");
  EXPECT_EQ(to_debug(DepthToSpaceMode::DepthColumnRow), "DepthColumnRow");
  EXPECT_EQ(to_debug(BroadcastType()), "Direct");
  EXPECT_EQ(to_debug(UsizePair{1, 2}), "UsizePair { first: 1, second: 2 }");
  EXPECT_EQ(to_debug(ReductionType::None), "None");
}

}  // namespace
}  // namespace npu::ir
