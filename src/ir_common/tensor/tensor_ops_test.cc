// Permuting, reshaping, slicing, padding, repeating and retyping tensors.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "ir_common/tensor/pad.h"
#include "ir_common/tensor/permute.h"
#include "ir_common/tensor/repeat.h"
#include "ir_common/tensor/retype.h"
#include "ir_common/tensor/slice.h"
#include "ir_common/tensor/typed_view.h"
#include "ir_common/testing.h"
#include "utils/core/text.h"

namespace npu {
namespace {

using testing::bytes_of;
using testing::int4;
using testing::make;

using Bytes = std::vector<std::uint8_t>;
using Sizes = std::vector<std::uint64_t>;

Tensor iota(Sizes sizes) {
  std::uint64_t n = 1;
  for (auto s : sizes) n *= s;
  std::vector<float> values(n);
  for (std::uint64_t i = 0; i < n; ++i) values[i] = static_cast<float>(i);
  return make<float>(UnlabeledShape(std::move(sizes)), ElementType::Float32{}, values);
}

std::vector<float> floats_of(const Tensor& t) {
  return unwrap(array_view<float>(t)).to_vec();
}

Tensor packed(std::vector<int> values) {
  std::vector<std::uint8_t> codes(values.begin(), values.end());
  Tensor t(UnlabeledShape(Sizes{values.size()}), int4());
  t.buffer = Buffer::pack_i4(codes);
  return t;
}

std::vector<int> nibbles_of(const Tensor& t) {
  std::vector<int> out;
  for (i4 v : unwrap(packed_i4_view(t))) out.push_back(v.to_i32());
  return out;
}

TensorShape strided(std::vector<std::pair<std::uint64_t, std::int64_t>> axes,
                    std::uint64_t offset) {
  StridedShape s;
  for (auto [size, stride] : axes) {
    AxisDesc d(size);
    d.stride = stride;
    s.axes.push_back(d);
  }
  s.offset = offset;
  return s;
}

TEST(Permute, MovesDataByTheGatherRule) {
  Tensor t = iota({2, 3, 4});
  std::vector<std::uint64_t> perm{2, 0, 1};
  unwrap(permute_in_place(t, perm));
  EXPECT_EQ(t.shape.unaligned_sizes(), (Sizes{4, 2, 3}));
  // New element (i, j, k) is old element (j, k, i) = j*12 + k*4 + i.
  auto v = unwrap(array_view<float>(t));
  for (std::uint64_t i = 0; i < 4; ++i)
    for (std::uint64_t j = 0; j < 2; ++j)
      for (std::uint64_t k = 0; k < 3; ++k) EXPECT_EQ(v(i, j, k), j * 12 + k * 4 + i);
  Tensor m = iota({2, 3});
  std::vector<std::uint64_t> swap{1, 0};
  unwrap(permute_in_place(m, swap));
  EXPECT_EQ(floats_of(m), (std::vector<float>{0, 3, 1, 4, 2, 5}));
  Tensor same = iota({2, 2});
  const std::uint8_t* before = same.buffer.mem().data();
  std::vector<std::uint64_t> identity{0, 1};
  unwrap(permute_in_place(same, identity));
  EXPECT_EQ(floats_of(same), (std::vector<float>{0, 1, 2, 3}));
  EXPECT_NE(same.buffer.mem().data(), before);
}

TEST(Permute, LargeTransposesCopyByTiles) {
  // Sizes that are no multiple of the tile, on both sides.
  Tensor t = iota({3, 100, 130});
  std::vector<std::uint64_t> perm{0, 2, 1};
  unwrap(permute_in_place(t, perm));
  auto v = unwrap(array_view<float>(t));
  for (std::uint64_t n = 0; n < 3; ++n)
    for (std::uint64_t i = 0; i < 130; ++i)
      for (std::uint64_t j = 0; j < 100; ++j)
        ASSERT_EQ(v(n, i, j), static_cast<float>(n * 13000 + j * 130 + i));
}

TEST(Permute, PackedStridedAndRefused) {
  Tensor p = packed({1, 2, 3, 4, 5, 6});
  p.shape = UnlabeledShape(Sizes{2, 3});
  std::vector<std::uint64_t> swap{1, 0};
  unwrap(permute_in_place(p, swap));
  EXPECT_EQ(nibbles_of(p), (std::vector<int>{1, 4, 2, 5, 3, 6}));
  EXPECT_EQ(p.buffer.size(), 3u);

  Tensor s(strided({{2, 3}, {3, 1}}, 1), ElementType::RawInt4{});
  unwrap(permute_in_place(s, swap));
  EXPECT_EQ(s.shape, strided({{3, 1}, {2, 3}}, 1));
  std::vector<std::uint64_t> short_perm{1, 0};
  Tensor s3(strided({{2, 1}, {2, 1}, {2, 1}}, 0), ElementType::Float32{});
  EXPECT_ERROR(permute_in_place(s3, short_perm),
               fmt::format("{} cannot be permuted with permutaion [1, 0]", disp(s3.shape)));

  Tensor t = iota({2, 3, 4});
  const Tensor before = t;
  EXPECT_ERROR(permute_in_place(t, short_perm),
               fmt::format("{} cannot be permuted with permutaion [1, 0]", disp(t.shape)));
  std::vector<std::uint64_t> repeated{0, 0, 1};
  EXPECT_FALSE(permute_in_place(t, repeated).has_value());
  EXPECT_EQ(t, before);
  Tensor raw(UnlabeledShape(Sizes{2, 2}), ElementType::RawInt4{});
  raw.buffer = Buffer::from_bytes(Bytes{0, 0});
  EXPECT_ERROR(permute_in_place(raw, swap),
               "Invalid type reference of `npu_alu::types::i4` to tensor of type `RawInt4`");
  Tensor empty(UnlabeledShape(Sizes{2, 2}), ElementType::Float32{});
  EXPECT_FALSE(permute_in_place(empty, swap).has_value());
  EXPECT_EQ(empty.shape.unaligned_sizes(), (Sizes{2, 2}));
}

TEST(PermuteToBufferShape, KeepsLogicalIndices) {
  AxisTag a = LabelTag{"a"}, b = LabelTag{"b"}, c = LabelTag{"c"};
  BufferShape source{{{a, 2}}, {{b, 3}}, {{c, 2}}, 2};
  std::vector<float> values{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  Tensor t = make<float>(source, ElementType::Float32{}, values);
  BufferShape moved{{{a, 2}, {b, 3}}, {}, {{c, 2}}, 4};
  unwrap(permute_to_buffer_shape(t, moved));
  EXPECT_EQ(t.shape, TensorShape(moved));
  EXPECT_EQ(unwrap(to_array<float>(t)).to_vec(), values);
  BufferShape other{{{b, 3}, {a, 2}}, {}, {{c, 2}}, 2};
  const Tensor before = t;
  EXPECT_ERROR(permute_to_buffer_shape(t, other),
               fmt::format("incompatible axis sequence: {} != {}", disp(moved), disp(other)));
  Tensor plain = iota({2});
  EXPECT_ERROR(permute_to_buffer_shape(plain, moved),
               fmt::format("unsupported shape({})", disp(plain.shape)));
  EXPECT_EQ(t, before);
}

TEST(Reshape, SameAlignedCountOnly) {
  Tensor t = iota({2, 3});
  Tensor clone = t;
  unwrap(reshape(t, UnlabeledShape(Sizes{6})));
  EXPECT_EQ(floats_of(t), floats_of(clone));
  EXPECT_EQ(clone.shape.unaligned_sizes(), (Sizes{2, 3}));
  EXPECT_EQ(t.buffer.mem().data(), clone.buffer.mem().data());
  TensorShape wrong = UnlabeledShape(Sizes{4, 2});
  EXPECT_ERROR(reshape(t, wrong),
               fmt::format("invalid new shape({}) for {}", disp(wrong), disp(t.shape)));
  LoweredActivationShape row{AxisSizeMap{{Axis::Height, 1}, {Axis::Width, 3}}, 0, 8};
  Tensor a(row, ElementType::Float32{});
  EXPECT_FALSE(reshape(a, UnlabeledShape(Sizes{3})).has_value());
  unwrap(reshape(a, UnlabeledShape(Sizes{8})));
  Tensor one = iota({1});
  unwrap(reshape(one, WrappedScalarShape{}));
  unwrap(reshape(one, UnlabeledShape(Sizes{1})));
}

TEST(Slice, DataWay) {
  Tensor t = iota({2, 3, 4});
  t.name = "x";
  Tensor clone = t;
  std::vector<AxisRange> middle{{1, 1, 2, 1}};
  unwrap(slice(t, middle));
  EXPECT_EQ(t.shape.unaligned_sizes(), (Sizes{2, 2, 4}));
  EXPECT_EQ(t.buffer.size(), 64u);
  EXPECT_EQ(t.name, "x");
  EXPECT_EQ(floats_of(t),
            (std::vector<float>{4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 20, 21, 22, 23}));
  EXPECT_EQ(floats_of(clone).size(), 24u);

  Tensor r = iota({7});
  std::vector<AxisRange> back{{0, 4, 3, -1}};
  unwrap(slice(r, back));
  EXPECT_EQ(floats_of(r), (std::vector<float>{4, 3, 2}));
  Tensor e = iota({2, 3});
  std::vector<AxisRange> none{{1, 0, 0, 1}};
  unwrap(slice(e, none));
  EXPECT_TRUE(e.buffer.empty());
  Tensor all = iota({2, 3});
  unwrap(slice(all, {}));
  EXPECT_EQ(floats_of(all), (std::vector<float>{0, 1, 2, 3, 4, 5}));

  Tensor longer = iota({2, 3});
  const Tensor before = longer;
  std::vector<AxisRange> four{{1, 0, 4, 1}};
  EXPECT_ERROR(slice(longer, four), "sliced size must be smaller or equal to original size");
  EXPECT_EQ(longer, before);
}

TEST(Slice, FourBitAndQuantization) {
  Tensor p = packed({1, 2, 3, 4, 5});
  std::vector<AxisRange> odd{{0, 1, 3, 1}};
  unwrap(slice(p, odd));
  EXPECT_EQ(nibbles_of(p), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(bytes_of(p), (Bytes{0x32, 0x04}));
  Tensor raw(UnlabeledShape(Sizes{2}), ElementType::RawInt4{});
  raw.buffer = Buffer::from_bytes(Bytes{0});
  std::vector<AxisRange> one{{0, 1, 1, 1}};
  EXPECT_ERROR(slice(raw, one),
               "Invalid type reference of `npu_alu::types::i4` to tensor of type `RawInt4`");
  ElementType two = ElementType::Int8{QuantizationInfo{{{-1, 1}, {-2, 2}}, {}}};
  Tensor q(UnlabeledShape(Sizes{3}), two);
  q.buffer = Buffer::from_bytes(Bytes{1, 2, 3});
  const Tensor before = q;
  std::vector<AxisRange> first{{0, 0, 1, 1}};
  EXPECT_ERROR(slice(q, first), fmt::format("per-tensor quantization({}) should have a single "
                                            "parameter",
                                            disp(two)));
  EXPECT_EQ(q, before);
}

TEST(Slice, StridedWay) {
  Tensor t(strided({{4, 8}, {8, 1}}, 0), ElementType::RawInt4{});
  std::vector<AxisRange> cut{{1, 2, 4, 1}};
  unwrap(slice(t, cut));
  EXPECT_EQ(t.shape, strided({{4, 8}, {4, 1}}, 2));
  std::vector<AxisRange> again{{1, 1, 2, 1}};
  unwrap(slice(t, again));
  EXPECT_EQ(t.shape, strided({{4, 8}, {2, 1}}, 3));
  Tensor u(strided({{4, 8}, {8, 1}}, 0), ElementType::Float32{});
  std::vector<AxisRange> stepped{{0, 1, 2, 1}, {1, 0, 2, 2}};
  EXPECT_ERROR(slice(u, stepped), "step != 1 is not supported, use stride()");
  EXPECT_EQ(u.shape, strided({{2, 8}, {8, 1}}, 8));
}

TEST(Pad, FillsAndShapes) {
  std::vector<PadEntry> entries{{0, 1, 0}, {1, 0, 2}};
  Tensor t = make<float>(UnlabeledShape(Sizes{2, 3}), ElementType::Float32{}, {1, 2, 3, 4, 5, 6});
  Tensor z = t;
  unwrap(pad(t, entries, true));
  EXPECT_EQ(t.shape.unaligned_sizes(), (Sizes{3, 5}));
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(floats_of(t), (std::vector<float>{-inf, -inf, -inf, -inf, -inf, 1, 2, 3, -inf, -inf, 4,
                                              5, 6, -inf, -inf}));
  unwrap(pad(z, entries, false));
  EXPECT_EQ(floats_of(z), (std::vector<float>{0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 4, 5, 6, 0, 0}));

  std::vector<PadEntry> after{{0, 0, 1}};
  Tensor u =
      make<std::uint8_t>(UnlabeledShape(Sizes{1}), unwrap(ElementType::new_uint8(128, 1.0)), {7});
  Tensor lowest = u;
  unwrap(pad(u, after, false));
  EXPECT_EQ(bytes_of(u), (Bytes{7, 128}));
  unwrap(pad(lowest, after, true));
  EXPECT_EQ(bytes_of(lowest), (Bytes{7, 0}));
  Tensor flags(UnlabeledShape(Sizes{1}), ElementType::Bool{});
  flags.buffer = Buffer::from_bytes(Bytes{1});
  unwrap(pad(flags, after, true));
  EXPECT_EQ(bytes_of(flags), (Bytes{1, 0}));
  Tensor raw = make<std::int64_t>(UnlabeledShape(Sizes{1}), ElementType::RawInt64{}, {5});
  unwrap(pad(raw, after, true));
  EXPECT_EQ(unwrap(array_view<std::int64_t>(raw))(1), INT64_MIN);

  // Packed 4-bit: every new position holds 1000, a shared byte only its half.
  Tensor p = packed({1, 2, 3});
  std::vector<PadEntry> three{{0, 0, 3}};
  unwrap(pad(p, three, true));
  EXPECT_EQ(bytes_of(p), (Bytes{0x21, 0x83, 0x88}));
  Tensor decoded = make<std::int8_t>(UnlabeledShape(Sizes{1}),
                                     unwrap(ElementType::new_int4_decoded(0, 1.0)), {3});
  unwrap(pad(decoded, after, true));
  EXPECT_EQ(bytes_of(decoded), (Bytes{3, 0xF8}));
  Tensor raw4(UnlabeledShape(Sizes{2}), ElementType::RawInt4{});
  raw4.buffer = Buffer::from_bytes(Bytes{0});
  EXPECT_ERROR(pad(raw4, after, true),
               "Invalid type reference of `npu_alu::types::i4` to tensor of type `RawInt4`");
}

TEST(Pad, AlignedShapesAndSharing) {
  LoweredActivationShape row{AxisSizeMap{{Axis::Height, 1}, {Axis::Width, 3}}, 0, 4};
  Tensor a = make<float>(row, ElementType::Float32{}, {1, 2, 3, 9});
  std::vector<PadEntry> wider{{1, 1, 0}};
  unwrap(pad(a, wider, false));
  ASSERT_TRUE(a.shape.get_if<LoweredActivationShape>());
  EXPECT_EQ(a.shape.unaligned_sizes(), (Sizes{1, 4}));
  EXPECT_EQ(floats_of(a), (std::vector<float>{0, 1, 2, 3}));
  Tensor b = make<float>(row, ElementType::Float32{}, {1, 2, 3, 9});
  std::vector<PadEntry> taller{{0, 0, 1}};
  unwrap(pad(b, taller, true));
  EXPECT_EQ(b.buffer.size(), 32u);
  std::vector<float> stored(8);
  std::memcpy(stored.data(), b.buffer.as_slice().data(), 32);
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(stored, (std::vector<float>{1, 2, 3, 0, -inf, -inf, -inf, 0}));

  Tensor c = iota({2});
  Tensor shared = c;
  unwrap(pad(c, {}, true));
  EXPECT_EQ(floats_of(c), floats_of(shared));
  EXPECT_NE(c.buffer.mem().data(), shared.buffer.mem().data());
}

TEST(Repeat, TilesAlongAnAxis) {
  Tensor t = iota({2, 3});
  unwrap(repeat_along_axis(t, 1, 2));
  EXPECT_EQ(floats_of(t), (std::vector<float>{0, 1, 2, 0, 1, 2, 3, 4, 5, 3, 4, 5}));
  Tensor p = packed({1, 2, 3});
  unwrap(repeat_along_axis(p, 0, 2));
  EXPECT_EQ(nibbles_of(p), (std::vector<int>{1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(p.buffer.size(), 3u);
  Tensor u = iota({2});
  const Tensor before = u;
  EXPECT_ERROR(repeat_along_axis(u, 0, 0), "unsupported operation");
  EXPECT_ERROR(repeat_along_axis(u, 1, 2), "out of bounds indexing");
  EXPECT_EQ(u, before);
}

TEST(ExpandDiagonal, FillsWithTheZeroPoint) {
  ElementType i8 = unwrap(ElementType::new_int8(3, 1.0));
  Tensor t = make<std::int8_t>(UnlabeledShape(Sizes{1, 1}), i8, {9});
  unwrap(expand_diagonal(t, 0, 1, 2));
  EXPECT_EQ(bytes_of(t), (Bytes{9, 3, 3, 9}));
  QuantizationInfo uneven{{{-1, 1}, {-2, 1}}, {AxisIndex{0}}};
  Tensor u(UnlabeledShape(Sizes{2, 1}), ElementType::Int8{uneven});
  u.buffer = Buffer::from_bytes(Bytes{1, 2});
  const Tensor before = u;
  EXPECT_ERROR(expand_diagonal(u, 0, 1, 2), "all the zero-points should be the same");
  EXPECT_EQ(u, before);
  Tensor f = iota({1, 3});
  unwrap(expand_diagonal(f, 0, 1, 2));
  EXPECT_EQ(f.shape.unaligned_sizes(), (Sizes{2, 6}));
  EXPECT_EQ(floats_of(f), (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST(ValueRange, DataOrElementTypeRange) {
  Tensor u = make<std::uint8_t>(UnlabeledShape(Sizes{3}), unwrap(ElementType::new_uint8(10, 0.5)),
                                {10, 12, 14});
  EXPECT_EQ(value_range(u), (std::pair{0.0, 2.0}));
  Tensor empty(UnlabeledShape(Sizes{3}), ElementType::Float32{});
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(value_range(empty), (std::pair{-inf, inf}));
  Tensor per_axis(UnlabeledShape(Sizes{2}),
                  ElementType::Int8{QuantizationInfo{{{-1, 1}, {-3, 0.5}}, {AxisIndex{0}}}});
  EXPECT_EQ(value_range(per_axis), (std::pair{-3.0, 1.0}));
  Tensor odd = packed({1, 2, 3});
  EXPECT_EQ(odd.size_in_bytes(), 2u);
  Tensor wrong = iota({3});
  wrong.shape = UnlabeledShape(Sizes{2});
  EXPECT_PANIC(value_range(wrong), "assertion `left == right` failed\n  left: 12\n right: 8");
}

TEST(AppendBroadcastAxis, StridedOnly) {
  Tensor t(strided({{4, 1}}, 0), ElementType::Float32{});
  append_broadcast_axis(t, 3, AxisTag{});
  EXPECT_EQ(t.shape, strided({{4, 1}, {3, 0}}, 0));
  Tensor l = iota({2});
  EXPECT_PANIC(append_broadcast_axis(l, 3, AxisTag{}), "not implemented");
}

TEST(SetElementTypeWithAlignment, KeepsTheAlignmentWidthInBits) {
  LoweredActivationShape row{AxisSizeMap{{Axis::Height, 1}, {Axis::Width, 3}}, 0, 32};
  Tensor t(row, unwrap(ElementType::new_int8(0, 1.0)));
  ElementType i32 = unwrap(ElementType::new_int32(1.0));
  unwrap(set_element_type_with_alignment(t, i32));
  EXPECT_EQ(t.shape.get_if<LoweredActivationShape>()->last_dim_alignment, 8u);
  unwrap(set_element_type_with_alignment(t, unwrap(ElementType::new_int8(0, 1.0))));
  EXPECT_EQ(t.shape.get_if<LoweredActivationShape>()->last_dim_alignment, 32u);
  row.last_dim_alignment = 6;
  Tensor six(row, unwrap(ElementType::new_int8(0, 1.0)));
  const Tensor before = six;
  EXPECT_ERROR(set_element_type_with_alignment(six, i32),
               fmt::format("Incompatible element_type: {}", dbg(i32)));
  EXPECT_EQ(six, before);
  Tensor b(BufferShape{{}, {}, {{AxisTag{}, 8}}, 4}, int4());
  unwrap(set_element_type_with_alignment(b, unwrap(ElementType::new_int8(0, 1.0))));
  EXPECT_EQ(b.shape.get_if<BufferShape>()->tail_shape_alignment, 2u);
  Tensor plain = iota({2});
  unwrap(set_element_type_with_alignment(plain, i32));
  EXPECT_TRUE(plain.element_type.is_int32());
}

TEST(SetBufferAligned, KeepsEachSlicesBytes) {
  testing::ScopedConfig scoped([](config::Config& c) {
    c.num_slices = 4;
    c.size_dram_bulk = 512;
  });
  std::vector<std::uint8_t> given(8192);
  for (std::size_t i = 0; i < given.size(); ++i) given[i] = static_cast<std::uint8_t>(i / 1024);
  Tensor t(BufferShape{{{AxisTag{}, 4}}, {}, {{AxisTag{}, 1024}}, 1}, ElementType::RawUint8{});
  unwrap(set_buffer_aligned(t, Buffer::from_bytes(given)));
  Bytes expected;
  for (std::uint8_t k : {0, 2, 4, 6}) expected.insert(expected.end(), 1024, k);
  EXPECT_EQ(bytes_of(t), expected);
  Tensor labeled = iota({2});
  const Tensor before = labeled;
  EXPECT_FALSE(set_buffer_aligned(labeled, Buffer::from_bytes(Bytes{1, 2, 3})).has_value());
  EXPECT_EQ(labeled, before);
  Tensor small(BufferShape{{{AxisTag{}, 4}}, {}, {{AxisTag{}, 1024}}, 1}, ElementType::RawUint8{});
  EXPECT_PANIC(set_buffer_aligned(small, Buffer::from_bytes(Bytes(2048))),
               "assertion failed: aligned_slice_size > slice_size");
}

TEST(RelayoutToBufferShape, CopiesOnlyWhenThePlanDiffers) {
  AxisTag a = LabelTag{"a"}, c = LabelTag{"c"};
  BufferShape shape{{{a, 2}}, {}, {{c, 2}}, 2};
  Tensor t = make<float>(shape, ElementType::Float32{}, {1, 2, 3, 4});
  const std::uint8_t* memory = t.buffer.mem().data();
  EXPECT_EQ(unwrap(relayout_to_buffer_shape(t, shape)), std::nullopt);
  EXPECT_EQ(t.buffer.mem().data(), memory);
  BufferShape wider = shape;
  wider.tail_shape_alignment = 4;
  EXPECT_EQ(unwrap(relayout_to_buffer_shape(t, wider)), wider);
  EXPECT_EQ(t.buffer.size(), 32u);
  EXPECT_EQ(unwrap(array_view<float>(t)).to_vec(), (std::vector<float>{1, 2, 3, 4}));
  Tensor plain = iota({2});
  EXPECT_ERROR(relayout_to_buffer_shape(plain, shape),
               fmt::format("tensor shape({}) should be a buffer shape.", disp(plain.shape)));
}

TEST(MergeSources, UnionOfSets) {
  TensorUid a = TensorUid::Onnx{"a"}, b = TensorUid::Onnx{"b"}, c = TensorUid::Onnx{"c"};
  TensorSource ab = TensorSource::some({a, b});
  merge(ab, TensorSource::some({b, c}));
  EXPECT_EQ(ab, TensorSource::some({a, b, c}));
  TensorSource only_a = TensorSource::some({a});
  merge(only_a, TensorSource{});
  EXPECT_EQ(only_a, TensorSource::some({a}));
  TensorSource unknown;
  merge(unknown, TensorSource::some({a}));
  EXPECT_EQ(unknown, TensorSource::some({a}));
}

}  // namespace
}  // namespace npu
