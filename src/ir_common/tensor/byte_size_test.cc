// Byte sizes of shapes and tensors and their device roundings.
#include "ir_common/tensor/byte_size.h"

#include <gtest/gtest.h>

#include <vector>

#include "ir_common/testing.h"

namespace npu {
namespace {

using testing::lowered;

using Sizes = std::vector<std::uint64_t>;
using testing::ScopedConfig;

ElementType quantized(ElementKind kind) {
  return ElementType::of(kind, QuantizationInfo{{{-1.0, 1.0}}, {}});
}

Projection axes(std::vector<AxisDesc> list, std::int64_t base = 0) {
  return Projection{std::move(list), base};
}

TEST(ByteSize, PerElementType) {
  struct Case {
    ElementType type;
    std::uint64_t five;  // bytes of 5 elements
  };
  const std::vector<Case> cases = {
      {ElementType::Float32{}, 20},
      {ElementType::Float64{}, 40},
      {ElementType::Bfloat16{}, 10},
      {ElementType::Float16{}, 10},
      {ElementType::RawInt64{}, 40},
      {quantized(ElementKind::Int32), 20},
      {quantized(ElementKind::Int16), 10},
      {quantized(ElementKind::Uint8), 5},
      {quantized(ElementKind::Int8), 5},
      {ElementType::Bool{}, 5},
      {ElementType::Float8e4m3{}, 5},
      {quantized(ElementKind::DoubleInt4), 5},
      {quantized(ElementKind::Int4Decoded), 5},
      {quantized(ElementKind::Int4), 3},
      {ElementType::RawInt4{}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(to_debug(c.type));
    EXPECT_EQ(size_in_bytes(TensorShape(UnlabeledShape(Sizes{5})), c.type), c.five);
    Tensor t(UnlabeledShape(Sizes{5}), c.type);
    EXPECT_EQ(bytes_for_elements(t, 5), c.five);
    EXPECT_EQ(bytes_for_elements(t, 0), 0u);
  }
  Tensor empty(UnlabeledShape(Sizes{0}), quantized(ElementKind::Int4));
  EXPECT_EQ(empty.size_in_bytes(), 0u);
  EXPECT_FALSE(empty.has_data());
  EXPECT_PANIC(
      size_in_bytes(TensorShape(UnlabeledShape(Sizes{1ull << 62})), ElementType::Float32{}),
      "attempt to multiply with overflow");
}

TEST(ByteSize, AlignedInnermostAxisCountsItsPadding) {
  // 3 rows of 5 stored elements, each padded to 8.
  TensorShape shape = lowered(3, 5, 8);
  EXPECT_EQ(size_in_bytes(shape, ElementType::Float32{}), 3u * 8 * 4);
  EXPECT_EQ(size_in_bytes(shape, quantized(ElementKind::Int4)), 12u);
  EXPECT_EQ(size_in_bytes(TensorShape(lowered(3, 5, 1)), quantized(ElementKind::Int4)), 8u);
}

TEST(ByteSize, ProjectionAndBufferShapes) {
  ProjectionShape p{axes({AxisDesc(3, 0, {}), AxisDesc(2, 0, {})}), axes({AxisDesc(4, 0, {})}),
                    axes({AxisDesc(5, 1, {})}), 8};
  // Partitions 4 x 2, in-slice 4, tail 5 padded to 8.
  EXPECT_EQ(size_in_bytes(p, quantized(ElementKind::Int8)), 256u);
  EXPECT_EQ(size_in_bytes(TensorShape(p), ElementType::Float32{}), 1024u);

  BufferShape b{{AxisTagSize(tag_label("a"), 3), AxisTagSize(tag_label("b"), 4)},
                {},
                {AxisTagSize(tag_label("t"), 100)},
                4};
  EXPECT_EQ(size_in_bytes(b, quantized(ElementKind::Int8)), 1600u);
  EXPECT_EQ(size_in_bytes(b, quantized(ElementKind::Int4)), 800u);
  EXPECT_EQ(size_in_bytes(TensorShape(b), ElementType::Float16{}), 3200u);
}

TEST(ByteSize, ProjectionSpan) {
  auto span = [](Projection in_slice, std::vector<AxisDesc> tail = {}) {
    ProjectionShape p{axes({}), std::move(in_slice), axes(std::move(tail)), 1};
    return span_size_in_bytes(p, ElementType::Float32{});
  };
  // Base 10 plus 3 steps of 3, plus 1: 20 elements.
  EXPECT_EQ(span(axes({AxisDesc(4, 3, {})}, 10)), 80u);
  // Tail axes reach further too; a negative stride reaches furthest at 0.
  EXPECT_EQ(span(axes({AxisDesc(4, 3, {})}, 10), {AxisDesc(2, 100, {}), AxisDesc(5, -1, {})}),
            4u * 120);
  EXPECT_EQ(span(axes({AxisDesc(4, 3, {}), AxisDesc(0, 1, {})}, 10)), 0u);
  EXPECT_EQ(span(axes({})), 4u);

  ProjectionShape moved{axes({}, 5), axes({}), axes({}), 1};
  EXPECT_PANIC(span_size_in_bytes(moved, ElementType::Float32{}),
               "assertion `left == right` failed\n  left: 5\n right: 0");
  ProjectionShape tail{axes({}), axes({}), axes({}, -2), 1};
  EXPECT_PANIC(span_size_in_bytes(tail, ElementType::Float32{}),
               "assertion `left == right` failed\n  left: -2\n right: 0");
  EXPECT_PANIC(span(axes({}, -1)),
               "called `Result::unwrap()` on an `Err` value: TryFromIntError(())");
}

TEST(ByteSize, NeedsTensorAlignmentByKind) {
  EXPECT_FALSE(TensorShape(LabeledShape::from_dims(Sizes{2})).needs_tensor_alignment());
  EXPECT_FALSE(TensorShape(TaggedShape()).needs_tensor_alignment());
  EXPECT_FALSE(TensorShape(StridedShape()).needs_tensor_alignment());
  EXPECT_FALSE(TensorShape(WrappedScalarShape()).needs_tensor_alignment());
  EXPECT_TRUE(TensorShape(UnlabeledShape(Sizes{2})).needs_tensor_alignment());
  EXPECT_TRUE(TensorShape(lowered(1, 2, 1)).needs_tensor_alignment());
  EXPECT_TRUE(TensorShape(ProjectionShape()).needs_tensor_alignment());
  EXPECT_TRUE(TensorShape(BufferShape()).needs_tensor_alignment());
}

TEST(ByteSize, DeviceRoundings) {
  ScopedConfig config([](config::Config& c) {
    c.architecture_id = 0;
    c.size_dram_bulk = 64;
    c.num_slices = 4;
  });
  // 40 bytes each.
  Tensor labeled(LabeledShape::from_dims(Sizes{10}), ElementType::Float32{});
  Tensor activation(lowered(1, 10, 1), ElementType::Float32{});
  EXPECT_EQ(aligned_size_in_bytes(labeled), 64u);
  EXPECT_EQ(aligned_size_in_bytes(activation), 256u);  // 64 x 4 slices
  EXPECT_EQ(size_in_bytes_with_tensor_alignment(activation), 256u);
  EXPECT_EQ(size_in_bytes_with_dram_alignment(activation), 256u);
  EXPECT_PANIC(size_in_bytes_with_tensor_alignment(labeled),
               "assertion failed: self.shape.needs_tensor_alignment()");
  EXPECT_PANIC(size_in_bytes_with_dram_alignment(labeled),
               "assertion failed: self.shape.needs_tensor_alignment()");
  Tensor empty(LabeledShape::from_dims(Sizes{0}), ElementType::Float32{});
  EXPECT_EQ(aligned_size_in_bytes(empty), 0u);
}

TEST(ByteSize, TessarynRoundsPlacementsToPages) {
  ScopedConfig config([](config::Config& c) {
    c.architecture_id = 1;
    c.num_slices = 4;
    c.size_actual_sram_slice = 1024;
    c.physical_pages = 8;  // pages of 512 bytes
  });
  Tensor labeled(LabeledShape::from_dims(Sizes{10}), ElementType::Float32{});
  Tensor activation(lowered(1, 200, 1), ElementType::Float32{});
  EXPECT_EQ(size_in_bytes_with_tensor_alignment(labeled), 512u);
  EXPECT_EQ(size_in_bytes_with_tensor_alignment(activation), 1024u);
  // The DRAM rounding on Tessaryn: 128 bytes per slice.
  EXPECT_EQ(size_in_bytes_with_dram_alignment(activation), 1024u);
  EXPECT_EQ(aligned_size_in_bytes(activation), 1024u);
  EXPECT_PANIC(size_in_bytes_with_dram_alignment(labeled),
               "assertion failed: self.shape.needs_tensor_alignment()");
}

TEST(ByteSize, ZeroGranuleStops) {
  ScopedConfig config([](config::Config& c) {
    c.architecture_id = 0;
    c.size_dram_bulk = 0;
  });
  Tensor labeled(LabeledShape::from_dims(Sizes{10}), ElementType::Float32{});
  EXPECT_PANIC(aligned_size_in_bytes(labeled), "assertion failed: alignment != 0");
}

TEST(ByteSize, NewBufferIsZeroFilledAndOwned) {
  Tensor t(lowered(2, 3, 4), quantized(ElementKind::Int4));
  t.buffer = Buffer::from_bytes(std::vector<std::uint8_t>{1, 2, 3});
  Buffer old = t.buffer;
  Tensor u = with_new_buffer(t);
  EXPECT_EQ(u.buffer.size(), 4u);
  for (std::uint8_t b : u.buffer.as_slice()) EXPECT_EQ(b, 0);
  EXPECT_TRUE(u.has_data());
  EXPECT_EQ(old.as_slice()[2], 3);
  EXPECT_NE(&old.mem(), &u.buffer.mem());
}

}  // namespace
}  // namespace npu
