// Typed n-dimensional views of buffer bytes.
#include <gtest/gtest.h>

#include <numeric>

#include "ir_common/buffer.h"
#include "ir_common/shape_with_stride.h"
#include "numeric/half.h"
#include "numeric/int4.h"
#include "utils/algo/ndarray.h"
#include "utils/core/error.h"

namespace npu {
namespace {

using Sizes = std::vector<std::uint64_t>;

Buffer floats(std::size_t n) {
  std::vector<float> values(n);
  std::iota(values.begin(), values.end(), 0.0f);
  return Buffer::from_slice<float>(values);
}

TEST(BufferView, RowMajorAndStrided) {
  Buffer b = floats(6);
  auto view = b.array_view<float>({{2, 3}, {}}, 0).value();
  EXPECT_EQ(view.shape()[0], 2u);
  EXPECT_EQ(view.strides()[0], 3);
  EXPECT_EQ(view(1, 2), 5.0f);
  EXPECT_EQ(b.array_view<float>({{2, 3}, {}}, 1).error().message(),
            "shape range exceeds the buffer(24):\nShapeWithStride { shape: [2, 3], stride: [] }");

  // Strides [4, 1] reach 1 + 4 + 2 = 7 elements.
  Buffer seven = floats(7);
  auto strided = seven.array_view<float>({{2, 3}, {4, 1}}, 0).value();
  EXPECT_EQ(strided(1, 2), 6.0f);
  EXPECT_FALSE(b.array_view<float>({{2, 3}, {4, 1}}, 0));
  EXPECT_THROW((void)b.array_view<float>({{2, 3}, {1}}, 0), Panic);
}

TEST(BufferView, EmptyAndScalarViews) {
  Buffer b = floats(6);
  EXPECT_TRUE(b.array_view<float>({{2, 0}, {}}, 6).value().is_empty());
  EXPECT_FALSE(b.array_view<float>({{2, 0}, {}}, 7));
  Buffer empty;
  EXPECT_TRUE(empty.array_view<float>({{0}, {}}, 0).value().is_empty());
  auto scalar = b.array_view<float>({{}, {}}, 5).value();
  EXPECT_EQ(scalar.ndim(), 0u);
  EXPECT_EQ(*scalar.data(), 5.0f);
  EXPECT_FALSE(b.array_view<float>({{}, {}}, 6));
  EXPECT_EQ(empty.array_view<std::uint8_t>({{1}, {}}, 0).error().message(),
            "shape range exceeds the buffer(0):\nShapeWithStride { shape: [1], stride: [] }");
}

TEST(BufferView, WritableViewCopiesSharedMemoryOnlyWhenItSucceeds) {
  Buffer a = floats(6);
  Buffer b = a;
  EXPECT_FALSE(b.array_view_mut<float>({{7}, {}}, 0));
  EXPECT_TRUE(a.is_shared());  // a failed view copies nothing
  auto view = b.array_view_mut<float>({{2, 3}, {}}, 0).value();
  view(0, 1) = 100;
  EXPECT_EQ(b.as_slice_of<float>()[1], 100.0f);
  EXPECT_EQ(a.as_slice_of<float>()[1], 1.0f);
  EXPECT_FALSE(a.is_shared());
  // Several element types over the same bytes.
  Buffer bytes = Buffer::from_bytes(std::vector<std::uint8_t>{0x00, 0x3C, 0x80, 0x3F});
  EXPECT_EQ(bytes.array_view<f16>({{2}, {}}, 0).value()(0).to_f32(), 1.0f);
  EXPECT_EQ(bytes.array_view<bf16>({{1}, {}}, 1).value()(0).to_f32(), 1.0f);
  Buffer codes = Buffer::from_bytes(std::vector<std::uint8_t>{0x07, 0xF8});
  EXPECT_EQ(codes.array_view<i4>({{2}, {}}, 0).value()(1).to_i32(), -8);
}

TEST(BufferView, PackedFourBitArrays) {
  Buffer b = Buffer::from_bytes(std::vector<std::uint8_t>{0x21, 0xF8});
  NdArray<i4> all = b.unpack_i4_array({{4}, {}}, 0).value();
  std::vector<int> values;
  for (i4 v : all) values.push_back(v.to_i32());
  EXPECT_EQ(values, (std::vector<int>{1, 2, -8, -1}));
  EXPECT_EQ(b.unpack_i4_array({{4}, {}}, 1).error().message(), "shape range exceeds the buffer");
  NdArray<i4> odd = b.unpack_i4_array({{2}, {2}}, 1).value();
  EXPECT_EQ(odd(0).to_i32(), 2);
  EXPECT_EQ(odd(1).to_i32(), -1);
}

}  // namespace
}  // namespace npu
