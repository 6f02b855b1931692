// Typed views, writing arrays and whole-tensor quantization of tensors.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "ir_common/tensor/quantize.h"
#include "ir_common/tensor/set_array.h"
#include "ir_common/tensor/typed_view.h"
#include "ir_common/testing.h"
#include "utils/algo/ndarray.h"
#include "utils/core/text.h"

namespace npu {
namespace {

using testing::bytes_of;
using testing::int4;
using testing::lowered;
using testing::make;

using Bytes = std::vector<std::uint8_t>;
using Sizes = std::vector<std::uint64_t>;

Tensor floats(Sizes sizes, std::vector<float> values) {
  return make<float>(UnlabeledShape(std::move(sizes)), ElementType::Float32{}, std::move(values));
}

// A zero array that lives for the test.
template <typename T>
NdView<T> zeros(std::initializer_list<std::uint64_t> shape) {
  static std::vector<NdArray<T>> kept;
  kept.push_back(NdArray<T>::zeros(shape));
  return kept.back().view();
}

TEST(ArrayView, ShowsTheStoredSizesOfTheRightTypes) {
  Tensor t = floats({2, 3}, {1, 2, 3, 4, 5, 6});
  auto v = unwrap(array_view<float>(t));
  EXPECT_EQ(Sizes(v.shape().begin(), v.shape().end()), (Sizes{2, 3}));
  EXPECT_EQ(std::vector<std::int64_t>(v.strides().begin(), v.strides().end()),
            (std::vector<std::int64_t>{3, 1}));
  EXPECT_EQ(v.to_vec(), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_ERROR(array_view<std::int8_t>(t),
               "Invalid type reference of `i8` to tensor of type `Float32`");
  EXPECT_ERROR(array_view<double>(t),
               "Invalid type reference of `f64` to tensor of type `Float32`");
  ElementType i8 = unwrap(ElementType::new_int8(0, 1.0));
  Tensor q = make<std::int8_t>(UnlabeledShape(Sizes{1}), i8, {1});
  EXPECT_ERROR(array_view<float>(q),
               fmt::format("Invalid type reference of `f32` to tensor of type `{}`", dbg(i8)));
  EXPECT_NE(to_debug(i8).find("quantization_info"), std::string::npos);
}

TEST(ArrayView, LayoutsRangesAndEmptyShapes) {
  // Innermost 5 of alignment 8: the view steps over the 3 alignment elements.
  Tensor a = make<float>(lowered(2, 5, 8), ElementType::Float32{}, std::vector<float>(16, 1));
  auto v = unwrap(array_view<float>(a));
  EXPECT_EQ(v.len_of(1), 5u);
  EXPECT_EQ(v.strides()[0], 8);
  Tensor empty(UnlabeledShape(Sizes{2}), ElementType::Float32{});
  EXPECT_ERROR(array_view<float>(empty),
               "shape range exceeds the buffer(0):\nShapeWithStride { shape: [2], stride: [1] }");
  Tensor none(UnlabeledShape(Sizes{0, 3}), ElementType::Float32{});
  EXPECT_EQ(unwrap(array_view<float>(none)).len(), 0u);
  Tensor scalar = make<float>(WrappedScalarShape{}, ElementType::Float32{}, {7});
  auto s = unwrap(array_view<float>(scalar));
  EXPECT_EQ(s.ndim(), 0u);
  EXPECT_EQ(*s.data(), 7.0f);
  // The type test comes before the shape and the buffer.
  EXPECT_ERROR(array_view<std::int8_t>(empty),
               "Invalid type reference of `i8` to tensor of type `Float32`");
}

TEST(ArrayViewMut, CopiesSharedMemoryOnlyWhenTaken) {
  Tensor a = floats({2}, {1, 2});
  Tensor b = a;
  EXPECT_FALSE(array_view_mut<double>(a).has_value());
  EXPECT_TRUE(a.buffer.is_shared());
  unwrap(array_view_mut<float>(a))(0) = 9;
  EXPECT_EQ(unwrap(array_view<float>(a))(0), 9.0f);
  EXPECT_EQ(unwrap(array_view<float>(b))(0), 1.0f);
  const std::uint8_t* first = a.buffer.mem().data();
  unwrap(array_view_mut<float>(a));  // already its own: no copy
  EXPECT_EQ(a.buffer.mem().data(), first);
}

TEST(AlignedArrayView, ShowsAlignmentElements) {
  std::vector<float> data(16);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>(i);
  Tensor a = make<float>(lowered(2, 3, 8), ElementType::Float32{}, data);
  auto aligned = unwrap(aligned_array_view<float>(a));
  EXPECT_EQ(aligned.len_of(1), 8u);
  EXPECT_EQ(aligned(1, 5), 13.0f);
  unwrap(aligned_array_view_mut<float>(a))(0, 5) = -1;
  EXPECT_EQ(unwrap(array_view<float>(a)).to_vec(), (std::vector<float>{0, 1, 2, 8, 9, 10}));
  TensorShape strided = StridedShape{{AxisDesc(2)}, 0};
  Tensor s(strided, ElementType::Float32{});
  EXPECT_ERROR(aligned_array_view<float>(s),
               "StridedShape does not support alinged stride shape for now. Consider to support "
               "this.");
  Tensor p(ProjectionShape{}, ElementType::Float32{});
  EXPECT_ERROR(aligned_array_view<float>(p),
               "ProjectionShape does not support aligned array view.");
  EXPECT_ERROR(aligned_array_view<std::int8_t>(p),
               "Invalid type reference of `i8` to tensor of type `Float32`");
}

TEST(PackedI4View, UnpacksLowHalfFirst) {
  Tensor t(UnlabeledShape(Sizes{5}), int4());
  t.buffer = Buffer::from_bytes(Bytes{0x21, 0x43, 0xF5});
  std::vector<int> values;
  for (i4 v : unwrap(packed_i4_view(t))) values.push_back(v.to_i32());
  EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5}));
  t.shape = UnlabeledShape(Sizes{2});
  t.buffer = Buffer::from_bytes(Bytes{0x8F});
  values.clear();
  for (i4 v : unwrap(to_array<i4>(t))) values.push_back(v.to_i32());
  EXPECT_EQ(values, (std::vector<int>{-1, -8}));
  ElementType decoded = unwrap(ElementType::new_int4_decoded(0, 1.0));
  Tensor d(UnlabeledShape(Sizes{1}), decoded);
  EXPECT_ERROR(packed_i4_view(d), fmt::format("Invalid type reference of `npu_alu::types::i4` to "
                                              "tensor of type `{}`",
                                              dbg(decoded)));
  EXPECT_ERROR(to_array<std::int8_t>(t),
               fmt::format("Invalid type reference of `i8` to tensor of type `{}`", dbg(int4())));
}

TEST(SetArray, NewSizesNewStorageAndCopiesKeepTheirData) {
  Tensor a = floats({2, 3}, {1, 2, 3, 4, 5, 6});
  Tensor b = a;
  auto column_major = NdArray<float>::from_elements({3, 2}, {1, 4, 2, 5, 3, 6});
  unwrap(set_array<float>(a, column_major.permuted_axes({1, 0})));
  EXPECT_EQ(unwrap(array_view<float>(a)).to_vec(), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_NE(a.buffer.mem().data(), b.buffer.mem().data());
  auto longer = NdArray<float>::from_elements({4}, {7, 8, 9, 10});
  Tensor one = floats({2}, {1, 2});
  unwrap(set_array<float>(one, longer.view()));
  EXPECT_EQ(one.shape.unaligned_sizes(), (Sizes{4}));
  // Writing a view of the tensor's own data is safe.
  auto own = unwrap(array_view<float>(one));
  unwrap(set_array<float>(one, own.slice({{0, std::nullopt, -1}})));
  EXPECT_EQ(unwrap(array_view<float>(one)).to_vec(), (std::vector<float>{10, 9, 8, 7}));
}

TEST(SetArray, FailuresLeaveTheTensorUnchanged) {
  Tensor t = floats({2, 3}, {1, 2, 3, 4, 5, 6});
  const Tensor before = t;
  auto four = NdArray<float>::zeros({1, 1, 1, 1});
  EXPECT_ERROR(set_array<float>(t, four.view()),
               "invalid new sizes: self.ndim() (2) != sizes.len() (4)");
  auto ints = NdArray<std::int8_t>::zeros({2, 3});
  EXPECT_ERROR(set_array<std::int8_t>(t, ints.view()),
               "Invalid type reference of `i8` to tensor of type `Float32`");
  EXPECT_EQ(t, before);
  Tensor packed(UnlabeledShape(Sizes{2}), int4());
  EXPECT_ERROR(set_array<std::int8_t>(packed, zeros<std::int8_t>({3})),
               "TypeId::of::<A>() (i8) != TypeId::of::<i4>() (npu_alu::types::i4)");
  EXPECT_EQ(packed.shape.unaligned_sizes(), (Sizes{2}));
  Tensor raw(UnlabeledShape(Sizes{2}), ElementType::RawInt4{});
  EXPECT_ERROR(set_array<i4>(raw, zeros<i4>({2})),
               "Invalid type reference of `npu_alu::types::i4` to tensor of type `RawInt4`");
  // Two parameters without axes fail validation; the data is not installed.
  ElementType two = ElementType::Int8{QuantizationInfo{{{-1, 1}, {-2, 2}}, {}}};
  Tensor q(UnlabeledShape(Sizes{1}), two);
  EXPECT_FALSE(set_array<std::int8_t>(q, zeros<std::int8_t>({1})).has_value());
  EXPECT_TRUE(q.buffer.empty());
}

TEST(SetArray, PacksInt4AndZeroesAlignment) {
  struct Case {
    std::vector<int> values;
    Bytes bytes;
  };
  const Case cases[] = {
      {{1, -2, 7}, {0xE1, 0x07}},
      {{1, -2, 3}, {0xE1, 0x03}},
      {{-8, 7, 0, -1}, {0x78, 0xF0}},
  };
  for (const Case& c : cases) {
    Tensor t(UnlabeledShape(Sizes{1}), int4());
    std::vector<i4> values;
    for (int v : c.values) values.push_back(i4(v));
    auto array = NdArray<i4>::from_elements(Sizes{values.size()}, values);
    unwrap(set_array<i4>(t, array.view()));
    EXPECT_EQ(bytes_of(t), c.bytes);
    EXPECT_TRUE(t.element_type.is_int4());
    Tensor decoded(UnlabeledShape(Sizes{1}), unwrap(ElementType::new_int4_decoded(0, 1.0)));
    unwrap(set_array<i4>(decoded, array.view()));
    EXPECT_EQ(bytes_of(decoded).size(), values.size());
  }
  // Alignment positions of a lowered activation are zero, never stale.
  Tensor a = make<float>(lowered(2, 3, 4), ElementType::Float32{}, std::vector<float>(8, 5));
  auto ones = NdArray<float>::filled({2, 3}, 1);
  unwrap(set_array<float>(a, ones.view()));
  std::vector<float> stored(8);
  std::memcpy(stored.data(), a.buffer.as_slice().data(), 32);
  EXPECT_EQ(stored, (std::vector<float>{1, 1, 1, 0, 1, 1, 1, 0}));
  // An empty array gives empty storage.
  Tensor e = floats({2}, {1, 2});
  unwrap(set_array<float>(e, zeros<float>({0})));
  EXPECT_TRUE(e.buffer.empty());
}

TEST(Quantize, WholeTensorsAndBack) {
  Tensor u(UnlabeledShape(Sizes{6}), ElementType::Uint8{QuantizationInfo{{{0, 255}}, {}}});
  const double inf = std::numeric_limits<double>::infinity();
  auto values = NdArray<double>::from_elements(
      {6}, {2.5, -3.0, 300.0, inf, -inf, std::numeric_limits<double>::quiet_NaN()});
  unwrap(quantize_from(u, values.view()));
  EXPECT_EQ(bytes_of(u), (Bytes{3, 0, 255, 255, 0, 0}));
  EXPECT_EQ(unwrap(dequantize(u)).to_vec(), (std::vector<double>{3, 0, 255, 255, 0, 0}));

  Tensor p(UnlabeledShape(Sizes{3}), int4(-8));
  auto reals = NdArray<double>::from_elements({3}, {0, 7, 15});
  unwrap(quantize_from(p, reals.view()));
  EXPECT_EQ(bytes_of(p), (Bytes{0xF8, 0x07}));
  EXPECT_EQ(unwrap(dequantize_view(p)).to_vec(), (std::vector<std::int32_t>{0, 7, 15}));
  EXPECT_PANIC(dequantize(p), "not implemented");

  Tensor flags(UnlabeledShape(Sizes{3}), ElementType::Bool{});
  auto mixed = NdArray<double>::from_elements({3}, {0.0, -0.0, std::nan("")});
  unwrap(quantize_from(flags, mixed.view()));
  EXPECT_EQ(bytes_of(flags), (Bytes{0, 0, 1}));

  Tensor pair(UnlabeledShape(Sizes{1}), unwrap(ElementType::new_double_int4(0, 1.0)));
  EXPECT_ERROR(quantize_from(pair, zeros<double>({1})),
               fmt::format("Invalid type reference of `npu_alu::types::i4` to tensor of type `{}`",
                           dbg(pair.element_type)));
  EXPECT_TRUE(pair.buffer.empty());
  Tensor raw(UnlabeledShape(Sizes{1}), ElementType::RawInt8{});
  EXPECT_PANIC(quantize_from(raw, zeros<double>({1})), "internal error: entered unreachable code");
  EXPECT_PANIC(dequantize(raw), "internal error: entered unreachable code");
}

TEST(Requantize, KeepsRealValues) {
  Tensor t =
      make<std::int8_t>(UnlabeledShape(Sizes{1}), unwrap(ElementType::new_int8(0, 1.0)), {5});
  unwrap(requantize(t, unwrap(ElementType::new_uint8(128, 1.0))));
  EXPECT_TRUE(t.element_type.is_uint8());
  EXPECT_EQ(bytes_of(t), (Bytes{133}));
  // A failure leaves the type and the data as they were.
  Tensor before = t;
  EXPECT_FALSE(requantize(t, unwrap(ElementType::new_double_int4(0, 1.0))).has_value());
  EXPECT_EQ(t, before);
}

}  // namespace
}  // namespace npu
