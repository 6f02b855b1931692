// Gathering tensor data through projections and scattering dense data into
// projection-shaped tensors, with the index plan behind the scatter.
#include "ir_common/tensor/projection_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "ir_common/tensor/projection_plan.h"
#include "ir_common/testing.h"
#include "utils/core/text.h"

namespace npu {
namespace {

using Sizes = std::vector<std::uint64_t>;
constexpr const char* kUnequal = "a pairwise walk reached the end of one sequence before the other";

template <typename T>
std::vector<T> values_of(const Buffer& b) {
  auto s = b.as_slice_of<T>();
  return {s.begin(), s.end()};
}

Buffer iota_floats(std::size_t n, float first = 0) {
  std::vector<float> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = first + static_cast<float>(i);
  return Buffer::from_slice<float>(v);
}

Projection projection(std::vector<std::pair<std::uint64_t, std::int64_t>> axes, std::int64_t base) {
  Projection p;
  for (auto [size, stride] : axes) p.axes.emplace_back(size, stride, AxisTag());
  p.base = base;
  return p;
}

ElementType quantized(ElementKind kind) {
  return ElementType::of(kind, QuantizationInfo{{{-1.0, 1.0}}, {}});
}

// ---- gather ----------------------------------------------------------------

TEST(GatherFrom, ThroughProjectionsThatReachOutsideTheSource) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint64_t, std::int64_t>> axes;
    std::int64_t base;
    std::vector<float> expected;  // source holds 10..15; 0 marks a skipped element
  };
  const std::vector<Case> cases = {
      {"transpose", {{2, 1}, {3, 2}}, 0, {10, 12, 14, 11, 13, 15}},
      {"last offset past the end", {{2, 1}, {3, 2}}, 1, {11, 13, 15, 12, 14, 0}},
      {"first offsets below zero", {{2, 3}, {3, 1}}, -2, {0, 0, 10, 11, 12, 13}},
      {"negative strides", {{2, -3}, {3, -1}}, 4, {14, 13, 12, 11, 10, 0}},
      {"a stride-0 axis repeats", {{2, 0}, {3, 1}}, 3, {13, 14, 15, 13, 14, 15}},
      {"whole rows outside", {{2, 100}, {3, 1}}, 3, {13, 14, 15, 0, 0, 0}},
      {"one flat axis", {{6, 1}}, 0, {10, 11, 12, 13, 14, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tensor t(UnlabeledShape(Sizes{2, 3}), ElementType::Float32{});
    ASSERT_TRUE(gather_from(t, projection(c.axes, c.base), iota_floats(6, 10)));
    EXPECT_EQ(values_of<float>(t.buffer), c.expected);
    EXPECT_TRUE(t.validate());
  }
}

TEST(GatherFrom, ProjectionWithoutAxesReadsItsBaseOnce) {
  Tensor t(UnlabeledShape(Sizes{1}), ElementType::Float32{});
  ASSERT_TRUE(gather_from(t, projection({}, 4), iota_floats(6, 10)));
  EXPECT_EQ(values_of<float>(t.buffer), (std::vector<float>{14}));
  ASSERT_TRUE(gather_from(t, projection({}, 6), iota_floats(6, 10)));
  EXPECT_EQ(values_of<float>(t.buffer), (std::vector<float>{0}));
}

TEST(GatherFrom, OffsetCountMustMatchTheElementCount) {
  Tensor t(UnlabeledShape(Sizes{2, 3}), ElementType::Float32{});
  EXPECT_PANIC(gather_from(t, projection({{5, 1}}, 0), iota_floats(6)), kUnequal);
  EXPECT_PANIC(gather_from(t, projection({{7, 1}}, 0), iota_floats(6)), kUnequal);
  EXPECT_PANIC(gather_from(t, projection({{2, 1}, {0, 1}}, 0), iota_floats(6)), kUnequal);
  // A count beyond 64 bits is no element count either.
  EXPECT_PANIC(gather_from(t, projection({{1ull << 40, 0}, {1ull << 40, 0}}, 0), iota_floats(6)),
               kUnequal);
  // The buffer was replaced before the walk.
  EXPECT_EQ(values_of<float>(t.buffer), std::vector<float>(6, 0));
}

TEST(GatherFrom, OffsetOverflowStops) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  Tensor t(UnlabeledShape(Sizes{2}), ElementType::Float32{});
  EXPECT_PANIC(gather_from(t, projection({{2, 1}}, kMax), iota_floats(2)),
               "attempt to add with overflow");
  EXPECT_PANIC(gather_from(t, projection({{2, kMax}}, 1), iota_floats(2)),
               "attempt to add with overflow");
  EXPECT_PANIC(gather_from(t, projection({{2, 1}, {1, 0}}, kMax), iota_floats(2)),
               "attempt to add with overflow");
  Tensor three(UnlabeledShape(Sizes{3}), ElementType::Float32{});
  EXPECT_PANIC(gather_from(three, projection({{3, 1ll << 62}}, 0), iota_floats(2)),
               "attempt to multiply with overflow");
  EXPECT_PANIC(gather_from(three, projection({{3, 1ll << 62}, {1, 0}}, 0), iota_floats(2)),
               "attempt to multiply with overflow");
}

TEST(GatherFrom, AlignmentPaddingIsAllocatedButNeverVisited) {
  // 2 rows of 3 stored elements, each padded to 4.
  Tensor t(LoweredActivationShape{AxisSizeMap{{Axis::Height, 2}, {Axis::Width, 3}}, 0, 4},
           ElementType::Float32{});
  ASSERT_TRUE(gather_from(t, projection({{2, 3}, {3, 1}}, 0), iota_floats(6, 1)));
  EXPECT_EQ(values_of<float>(t.buffer), (std::vector<float>{1, 2, 3, 0, 4, 5, 6, 0}));
  // Reaching past the source in the strided walk too.
  ASSERT_TRUE(gather_from(t, projection({{2, 3}, {3, 1}}, 2), iota_floats(6, 1)));
  EXPECT_EQ(values_of<float>(t.buffer), (std::vector<float>{3, 4, 5, 0, 6, 0, 0, 0}));
}

TEST(GatherFrom, ElementWidthsAndBitCopies) {
  Tensor h(UnlabeledShape(Sizes{3}), ElementType::Float16{});
  std::vector<std::int16_t> halves = {0x3C00, 0x4000, 0x7E01};  // 1, 2, a NaN
  ASSERT_TRUE(gather_from(h, projection({{3, -1}}, 2), Buffer::from_slice<std::int16_t>(halves)));
  EXPECT_EQ(values_of<std::int16_t>(h.buffer), (std::vector<std::int16_t>{0x7E01, 0x4000, 0x3C00}));

  Tensor d(UnlabeledShape(Sizes{2}), ElementType::Float64{});
  std::vector<double> doubles = {1.5, -2.25};
  ASSERT_TRUE(gather_from(d, projection({{2, -1}}, 1), Buffer::from_slice<double>(doubles)));
  EXPECT_EQ(values_of<double>(d.buffer), (std::vector<double>{-2.25, 1.5}));

  // Bool bytes are moved as they are, never read as truth values.
  Tensor b(UnlabeledShape(Sizes{3}), ElementType::Bool{});
  ASSERT_TRUE(gather_from(b, projection({{3, 1}}, 0),
                          Buffer::from_bytes(std::vector<std::uint8_t>{2, 0, 1})));
  EXPECT_EQ(values_of<std::uint8_t>(b.buffer), (std::vector<std::uint8_t>{2, 0, 1}));

  Tensor odd(UnlabeledShape(Sizes{1}), ElementType::Float32{});
  EXPECT_PANIC(gather_from(odd, projection({{1, 1}}, 0),
                           Buffer::from_bytes(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6})),
               "assertion `left == right` failed\n  left: 2\n right: 0");
}

TEST(GatherFrom, PackedInt4HasNoElementView) {
  ElementType int4 = quantized(ElementKind::Int4);
  Tensor t(UnlabeledShape(Sizes{3}), int4);
  EXPECT_ERROR(
      gather_from(t, projection({{3, 1}}, 0),
                  Buffer::from_bytes(std::vector<std::uint8_t>{1, 2, 3})),
      "Invalid type reference of `npu_alu::types::i4` to tensor of type `" + to_debug(int4) + "`");
  EXPECT_EQ(t.buffer.size(), 2u);  // the new buffer stays, zero-filled
  EXPECT_EQ(values_of<std::uint8_t>(t.buffer), (std::vector<std::uint8_t>{0, 0}));

  Tensor decoded(UnlabeledShape(Sizes{3}), quantized(ElementKind::Int4Decoded));
  ASSERT_TRUE(gather_from(decoded, projection({{3, 2}}, 0),
                          Buffer::from_bytes(std::vector<std::uint8_t>{1, 9, 0xFE, 9, 7})));
  EXPECT_EQ(values_of<std::uint8_t>(decoded.buffer), (std::vector<std::uint8_t>{1, 0xFE, 7}));
}

TEST(GatherFrom, RelaysTheTensorsOwnBuffer) {
  Tensor t = unwrap(
      Tensor::new_with_buffer(UnlabeledShape(Sizes{2, 3}), ElementType::Float32{}, iota_floats(6)));
  Tensor copy = t;
  // The source is the tensor's own buffer, the only other holder being the copy.
  ASSERT_TRUE(gather_from(t, projection({{2, 1}, {3, 2}}, 0), t.buffer));
  EXPECT_EQ(values_of<float>(t.buffer), (std::vector<float>{0, 2, 4, 1, 3, 5}));
  EXPECT_EQ(values_of<float>(copy.buffer), (std::vector<float>{0, 1, 2, 3, 4, 5}));
  Tensor alone = unwrap(
      Tensor::new_with_buffer(UnlabeledShape(Sizes{3}), ElementType::Float32{}, iota_floats(3)));
  ASSERT_TRUE(gather_from(alone, projection({{3, -1}}, 2), alone.buffer));
  EXPECT_EQ(values_of<float>(alone.buffer), (std::vector<float>{2, 1, 0}));
}

// ---- the index plan ------------------------------------------------------------

AxisDesc tagged(std::uint64_t size, AxisTag tag) {
  return AxisDesc(size, 0, std::move(tag));
}

Tensor projected(std::vector<AxisDesc> in_slice, std::vector<AxisDesc> tail,
                 std::uint64_t alignment, ElementType type = ElementType::Float32{}) {
  ProjectionShape p;
  p.in_slice_shape.axes = std::move(in_slice);
  p.tail_shape.axes = std::move(tail);
  p.tail_shape_alignment = alignment;
  return Tensor(std::move(p), std::move(type));
}

TEST(ProjectionIndexPlan, RecordsPerLogicalAxis) {
  // C of 6 over packed parts of size 2 (stride 4) and 4 (stride 1).
  Tensor t = projected({tagged(2, tag_label("C"))}, {tagged(4, tag_label("C"))}, 4);
  std::vector<AxisTagSize> c6 = {AxisTagSize(tag_label("C"), 6)};
  ProjectionIndexPlan plan = unwrap(projection_index_plan(t, c6));
  EXPECT_EQ(plan.sizes, Sizes{6});
  ASSERT_EQ(plan.records.size(), 1u);
  EXPECT_EQ(plan.records[0].multipliers, (Sizes{4, 1}));
  EXPECT_EQ(plan.records[0].divisors, (Sizes{4, 1}));
  EXPECT_EQ(projection_element_offset(0, Sizes{5}, plan.records), 5u);
  EXPECT_EQ(projection_element_offset(10, Sizes{5}, plan.records), 15u);

  // An axis of size 1 has no parts; so has one of size 0.
  std::vector<AxisTagSize> small = {AxisTagSize(tag_label("C"), 1), AxisTagSize(tag_label("H"), 0)};
  plan = unwrap(projection_index_plan(t, small));
  EXPECT_EQ(plan.records, (std::vector<ProjectionAxisRecord>{{}, {}}));

  // Parts ordered by the stride of their tag: the tail part holds the outer
  // steps of C here.
  Tensor swapped =
      projected({tagged(4, tag_label_stride("C", 1))}, {tagged(2, tag_label_stride("C", 4))}, 2);
  std::vector<AxisTagSize> c8 = {AxisTagSize(tag_label("C"), 8)};
  plan = unwrap(projection_index_plan(swapped, c8));
  EXPECT_EQ(plan.records[0].multipliers, (Sizes{1, 2}));
  EXPECT_EQ(plan.records[0].divisors, (Sizes{4, 1}));
  EXPECT_EQ(projection_element_offset(0, Sizes{5}, plan.records), 3u);  // 1 x 1 + 1 x 2
}

TEST(ProjectionIndexPlan, Refusals) {
  Tensor plain(UnlabeledShape(Sizes{6}), ElementType::Float32{});
  std::vector<AxisTagSize> c6 = {AxisTagSize(tag_label("C"), 6)};
  EXPECT_ERROR(projection_index_plan(plain, c6),
               "tensor shape(" + to_display(plain.shape) + ") should be a projection.");
  // Parts holding 2 x 2 positions cannot take 6: they would land on others.
  Tensor t = projected({tagged(2, tag_label("C"))}, {tagged(2, tag_label("C"))}, 2);
  EXPECT_ERROR(
      projection_index_plan(t, c6),
      "axis C of size 6 is not covered by the projection shape(" + to_display(t.shape) + ")");
  std::vector<AxisTagSize> w2 = {AxisTagSize(tag_label("W"), 2)};
  EXPECT_ERROR(
      projection_index_plan(t, w2),
      "axis W of size 2 is not covered by the projection shape(" + to_display(t.shape) + ")");
  Tensor empty_part = projected({tagged(4, tag_label("C"))}, {tagged(0, tag_label("C"))}, 1);
  EXPECT_PANIC((void)projection_index_plan(empty_part, c6), "attempt to divide by zero");
}

TEST(ProjectionIndexPlan, OffsetStops) {
  ProjectionAxisRecord r{{8, 1}, {3, 1}};
  std::vector<ProjectionAxisRecord> records = {r};
  EXPECT_EQ(projection_element_offset(0, Sizes{4}, records), 9u);
  EXPECT_PANIC(projection_element_offset(0, Sizes{4, 1}, records), kUnequal);
  std::vector<ProjectionAxisRecord> uneven = {{{8, 1}, {3}}};
  EXPECT_PANIC(projection_element_offset(0, Sizes{4}, uneven), kUnequal);
  std::vector<ProjectionAxisRecord> zero = {{{8}, {0}}};
  EXPECT_PANIC(projection_element_offset(0, Sizes{4}, zero), "attempt to divide by zero");
  std::vector<ProjectionAxisRecord> huge = {{{1ull << 63}, {1}}};
  EXPECT_PANIC(projection_element_offset(0, Sizes{2}, huge), "attempt to multiply with overflow");
  EXPECT_PANIC(projection_element_offset(1ull << 63, Sizes{1}, huge),
               "attempt to add with overflow");
}

// ---- scatter -----------------------------------------------------------------

TEST(ScatterFrom, SplitsALogicalAxisOverLayoutAxes) {
  // C of 6 over an in-slice part of 2 and a tail part of 3 padded to 8: index
  // 4 lands at 8 x 1 + 1 = 9.
  Tensor t = projected({tagged(2, tag_label("C"))}, {tagged(3, tag_label("C"))}, 8);
  std::vector<AxisTagSize> c6 = {AxisTagSize(tag_label("C"), 6)};
  ASSERT_TRUE(scatter_from(t, c6, iota_floats(6, 1)));
  EXPECT_EQ(values_of<float>(t.buffer),
            (std::vector<float>{1, 2, 3, 0, 0, 0, 0, 0, 4, 5, 6, 0, 0, 0, 0, 0}));

  // One axis covering the whole tail copies the source as it is.
  Tensor flat = projected({}, {tagged(6, tag_label("C"))}, 1);
  ASSERT_TRUE(scatter_from(flat, c6, iota_floats(6, 1)));
  EXPECT_EQ(values_of<float>(flat.buffer), (std::vector<float>{1, 2, 3, 4, 5, 6}));

  // Two logical axes: H over the in-slice axis, W over the padded tail.
  Tensor hw = projected({tagged(2, tag_label("H"))}, {tagged(3, tag_label("W"))}, 4);
  std::vector<AxisTagSize> axes = {AxisTagSize(tag_label("H"), 2), AxisTagSize(tag_label("W"), 3)};
  ASSERT_TRUE(scatter_from(hw, axes, iota_floats(6, 1)));
  EXPECT_EQ(values_of<float>(hw.buffer), (std::vector<float>{1, 2, 3, 0, 4, 5, 6, 0}));
}

TEST(ScatterFrom, SourceShorterThanTheWalk) {
  struct Case {
    std::size_t source_elements;
    std::vector<float> expected;
  };
  const std::vector<Case> cases = {
      {6, {1, 2, 3, 0, 4, 5, 6, 0}},
      {4, {1, 2, 3, 0, 4, 0, 0, 0}},
      {0, {0, 0, 0, 0, 0, 0, 0, 0}},
      {9, {1, 2, 3, 0, 4, 5, 6, 0}},  // bytes beyond the walk are ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source_elements);
    Tensor hw = projected({tagged(2, tag_label("H"))}, {tagged(3, tag_label("W"))}, 4);
    std::vector<AxisTagSize> axes = {AxisTagSize(tag_label("H"), 2),
                                     AxisTagSize(tag_label("W"), 3)};
    ASSERT_TRUE(scatter_from(hw, axes, iota_floats(c.source_elements, 1)));
    EXPECT_EQ(values_of<float>(hw.buffer), c.expected);
  }
}

TEST(ScatterFrom, WritesInPlaceThroughCopyOnWrite) {
  Tensor t = projected({tagged(2, tag_label("H"))}, {tagged(3, tag_label("W"))}, 4);
  t.buffer = iota_floats(8, 100);
  Tensor other = t;
  std::vector<AxisTagSize> w = {AxisTagSize(tag_label("W"), 3)};
  ASSERT_TRUE(scatter_from(t, w, iota_floats(3, 1)));
  // Only H = 0 is written; every other byte stays.
  EXPECT_EQ(values_of<float>(t.buffer), (std::vector<float>{1, 2, 3, 103, 104, 105, 106, 107}));
  EXPECT_EQ(values_of<float>(other.buffer),
            (std::vector<float>{100, 101, 102, 103, 104, 105, 106, 107}));

  // The source may be the tensor's own buffer.
  ASSERT_TRUE(scatter_from(t, w, t.buffer));
  EXPECT_EQ(values_of<float>(t.buffer), (std::vector<float>{1, 2, 3, 103, 104, 105, 106, 107}));
}

TEST(ScatterFrom, ElementWidths) {
  Tensor h = projected({}, {tagged(3, tag_label("W"))}, 4, ElementType::Float16{});
  std::vector<AxisTagSize> w = {AxisTagSize(tag_label("W"), 3)};
  std::vector<std::int16_t> halves = {0x3C00, 0x4000, 0x7E01};
  ASSERT_TRUE(scatter_from(h, w, Buffer::from_slice<std::int16_t>(halves)));
  EXPECT_EQ(values_of<std::int16_t>(h.buffer),
            (std::vector<std::int16_t>{0x3C00, 0x4000, 0x7E01, 0}));

  Tensor b = projected({}, {tagged(3, tag_label("W"))}, 4, ElementType::Bool{});
  ASSERT_TRUE(scatter_from(b, w, Buffer::from_bytes(std::vector<std::uint8_t>{1, 0, 2})));
  EXPECT_EQ(values_of<std::uint8_t>(b.buffer), (std::vector<std::uint8_t>{1, 0, 2, 0}));
}

TEST(ScatterFrom, RefusalsLeaveTheTensorUnchanged) {
  Tensor plain(UnlabeledShape(Sizes{3}), ElementType::Float32{});
  std::vector<AxisTagSize> w = {AxisTagSize(tag_label("W"), 3)};
  EXPECT_ERROR(scatter_from(plain, w, iota_floats(3)),
               "tensor shape(" + to_display(plain.shape) + ") should be a projection.");
  EXPECT_TRUE(plain.buffer.empty());
  Tensor narrow = projected({}, {tagged(2, tag_label("W"))}, 1);
  EXPECT_ERROR(
      scatter_from(narrow, w, iota_floats(3)),
      "axis W of size 3 is not covered by the projection shape(" + to_display(narrow.shape) + ")");
  EXPECT_TRUE(narrow.buffer.empty());
  Tensor int4 = projected({}, {tagged(3, tag_label("W"))}, 1, quantized(ElementKind::Int4));
  EXPECT_PANIC((void)scatter_from(int4, w, iota_floats(3)),
               "size_in_bytes of i4 should not be used");
  EXPECT_TRUE(int4.buffer.empty());
}

TEST(ScatterFrom, PositionBeyondTheTensorStops) {
  // The tensor's buffer is shorter than its layout.
  Tensor t = projected({tagged(2, tag_label("H"))}, {tagged(3, tag_label("W"))}, 4);
  t.buffer = iota_floats(5);
  std::vector<AxisTagSize> axes = {AxisTagSize(tag_label("H"), 2), AxisTagSize(tag_label("W"), 3)};
  EXPECT_PANIC((void)scatter_from(t, axes, iota_floats(6)),
               "range end index 24 out of range for slice of length 20");
}

}  // namespace
}  // namespace npu
