// The stored bytes of the tensor records: tensors, their sources and buffer
// types, element types with their quantization, operand descriptors and the
// tensor map.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ir_common/option_quantization.h"
#include "ir_common/stored_testing.h"
#include "ir_common/tensor/tensor.h"
#include "ir_common/tensor/tensor_descriptor.h"
#include "ir_common/tensor/tensor_map.h"
#include "utils/core/testing.h"

namespace npu {
namespace {

using testing::Bytes;
using testing::cat;
using testing::expect_round_trip;
using testing::expect_stored;
using testing::hex;
using testing::str;
using testing::u32le;
using testing::u64le;

const Bytes kZero8 = hex("00 00 00 00 00 00 00 00");

ElementType int8_per_tensor(double min, double max) {
  return ElementType::Int8{QuantizationInfo{{{min, max}}, {}}};
}

// Unlabeled [2, 3], Float32, no data, name "x", source Unknown, no buffer type.
Tensor small_tensor() {
  Tensor t(UnlabeledShape{{2, 3}}, ElementType::Float32{});
  t.name = "x";
  return t;
}

TEST(TensorStoredForm, GoldenTensor) {
  Bytes golden =
      hex("05 00 00 00"
          "02 00 00 00 00 00 00 00  02 00 00 00 00 00 00 00  03 00 00 00 00 00 00 00"
          "00 00 00 00"
          "00 00 00 00 00 00 00 00"
          "01 00 00 00 00 00 00 00 78"
          "02 00 00 00"
          "00");
  ASSERT_EQ(golden.size(), 54u);
  expect_stored(small_tensor(), golden);

  Tensor placed = small_tensor();
  placed.buffer_type = BufferType::Vrf;
  Bytes head(golden.begin(), golden.end() - 1);
  expect_stored(placed, cat({head, hex("01 04 00 00 00")}));

  Tensor with_data = small_tensor();
  with_data.buffer = Buffer::from_bytes(Bytes{1, 2, 3});
  with_data.source = TensorSource::None{};
  Bytes prefix(golden.begin(), golden.begin() + 32);
  expect_stored(with_data,
                cat({prefix, u64le(3), hex("01 02 03"), str("x"), hex("01 00 00 00  00")}));
}

TEST(TensorStoredForm, Sources) {
  expect_stored(TensorSource(TensorSource::None{}), hex("01 00 00 00"));
  expect_stored(TensorSource(), hex("02 00 00 00"));
  expect_stored(TensorSource::some({}), cat({hex("00 00 00 00"), kZero8}));
  expect_stored(TensorSource::some({TensorUid::Tflite{0, 7}, TensorUid::Onnx{"in"}}),
                cat({u32le(0), u64le(2), u32le(0), str("in"), u32le(1), u64le(0), u64le(7)}));

  // An identifier listed twice is read once and written back once.
  Bytes uid = cat({u32le(2), str("n"), u64le(1)});
  Bytes twice = cat({u32le(0), u64le(2), uid, uid});
  TensorSource back = unwrap(stored::decode<TensorSource>(twice));
  EXPECT_EQ(back, TensorSource::some({TensorUid::PyTorch{"n", 1}}));
  EXPECT_EQ(stored::encode(back), cat({u32le(0), u64le(1), uid}));

  EXPECT_ERROR(stored::decode<TensorSource>(hex("03 00 00 00")),
               "invalid value: integer `3`, expected variant index 0 <= i < 3");
}

TEST(TensorStoredForm, Uids) {
  expect_stored(TensorUid(TensorUid::Onnx{""}), cat({hex("00 00 00 00"), kZero8}));
  expect_stored(TensorUid(TensorUid::Tflite{1, 2}), cat({u32le(1), u64le(1), u64le(2)}));
  expect_stored(TensorUid(TensorUid::PyTorch{"mm", 3}), cat({u32le(2), str("mm"), u64le(3)}));
  EXPECT_ERROR(stored::decode<TensorUid>(hex("03 00 00 00")),
               "invalid value: integer `3`, expected variant index 0 <= i < 3");
}

TEST(TensorStoredForm, ReadErrors) {
  Bytes golden = stored::encode(small_tensor());
  Bytes bad_type = golden;
  bad_type.back() = 1;
  bad_type.insert(bad_type.end(), {7, 0, 0, 0});
  EXPECT_ERROR(stored::decode<Tensor>(bad_type),
               "invalid value: integer `7`, expected variant index 0 <= i < 7");
  bad_type.resize(golden.size());
  bad_type.back() = 2;
  EXPECT_ERROR(stored::decode<Tensor>(bad_type), "tag for enum is not valid, found 2");

  // A buffer count beyond the input: the bytes that are there are not a
  // tensor.
  Bytes prefix(golden.begin(), golden.begin() + 32);
  EXPECT_ERROR(stored::decode<Tensor>(cat({prefix, u64le(1000), hex("01 02 03")})),
               "io error: unexpected end of file");
  EXPECT_ERROR(stored::decode<Tensor>(cat({prefix, u64le(std::uint64_t{1} << 40)})),
               "io error: unexpected end of file");
  // Every field is required, the buffer type's tag included.
  Bytes cut(golden.begin(), golden.end() - 1);
  EXPECT_ERROR(stored::decode<Tensor>(cut), "io error: unexpected end of file");
}

TEST(TensorStoredForm, BufferTypes) {
  for (std::uint32_t i = 0; i < 7; ++i) {
    expect_stored(static_cast<BufferType>(i), u32le(i));
  }
  EXPECT_ERROR(stored::decode<BufferType>(u32le(7)),
               "invalid value: integer `7`, expected variant index 0 <= i < 7");
}

TEST(ElementTypeStoredForm, Golden) {
  expect_stored(ElementType(ElementType::Float32{}), hex("00 00 00 00"));
  expect_stored(ElementType(ElementType::Bool{}), hex("05 00 00 00"));
  expect_stored(ElementType(ElementType::RawInt64{}), hex("13 00 00 00"));

  ElementType u8 = ElementType::Uint8{QuantizationInfo{{{0.0, 1.0}}, {}}};
  Bytes u8_bytes =
      hex("01 00 00 00  01 00 00 00 00 00 00 00"
          "00 00 00 00 00 00 00 00  00 00 00 00 00 00 F0 3F"
          "00 00 00 00 00 00 00 00");
  ASSERT_EQ(u8_bytes.size(), 36u);
  expect_stored(u8, u8_bytes);

  ElementType per_axis =
      ElementType::Int8{QuantizationInfo{{{-1, 1}, {-2, 2}, {-3, 3}}, {AxisIndex(1)}}};
  Bytes per_axis_bytes = stored::encode(per_axis);
  EXPECT_EQ(per_axis_bytes.size(), 69u);
  EXPECT_EQ(Bytes(per_axis_bytes.begin(), per_axis_bytes.begin() + 12), cat({u32le(2), u64le(3)}));
  EXPECT_EQ(Bytes(per_axis_bytes.end() - 9, per_axis_bytes.end()), cat({u64le(1), hex("01")}));
  expect_round_trip(per_axis);

  // No parameter at all reads back as it is.
  expect_stored(ElementType(ElementType::Int16{QuantizationInfo{{}, {}}}),
                cat({u32le(11), kZero8, kZero8}));

  EXPECT_ERROR(stored::decode<ElementType>(hex("14 00 00 00")),
               "invalid value: integer `20`, expected variant index 0 <= i < 20");
  EXPECT_ERROR(stored::decode<ElementType>(cat({u32le(1), u64le(std::uint64_t{1} << 40)})),
               "io error: unexpected end of file");
}

TEST(ElementTypeStoredForm, QuantizationOptions) {
  expect_stored(OptionQuantizationParameters{}, hex("00 00 00 00"));
  ElementType i8 = int8_per_tensor(-1, 1);
  Bytes i8_bytes = stored::encode(i8);
  expect_stored(OptionQuantizationParameters{OptionQuantizationParameters::Some{i8, {}, i8}},
                cat({u32le(1), i8_bytes, hex("00 00 00 00"), i8_bytes}));
  OptionElementTypes filters = OptionElementTypes::Some{{i8, ElementType::Float32{}}};
  expect_stored(filters, cat({u32le(1), u64le(2), i8_bytes, u32le(0)}));
  expect_stored(OptionQuantizationParameters{OptionQuantizationParameters::Some{
                    ElementType::Float32{}, filters, i8}},
                cat({u32le(1), u32le(0), u32le(1), u64le(2), i8_bytes, u32le(0), i8_bytes}));

  EXPECT_ERROR(stored::decode<OptionQuantizationParameters>(hex("02 00 00 00")),
               "invalid value: integer `2`, expected variant index 0 <= i < 2");
  EXPECT_ERROR(stored::decode<OptionQuantizationParameters>(cat({u32le(1), u32le(0), u32le(2)})),
               "invalid value: integer `2`, expected variant index 0 <= i < 2");
}

TEST(TensorStoredForm, Descriptor) {
  expect_stored(TensorDescriptor{}, cat({kZero8, hex("00 00 00 00")}));
  TensorDescriptor d{TaggedShape{{AxisTagSize(tag_label("H"), 3)}}, int8_per_tensor(0, 2)};
  expect_stored(d, cat({u64le(1), u32le(1), str("H"), u64le(3), stored::encode(d.element_type)}));
  EXPECT_EQ(to_debug(TensorDescriptor{}),
            "TensorDescriptor { shape: TaggedShape([]), element_type: Float32 }");
}

TEST(TensorStoredForm, TensorMapLastEntryWins) {
  TensorMap map;
  map.inner.inner.emplace(TensorIndex(9), small_tensor());
  map.inner.inner.emplace(TensorIndex(2), Tensor());
  Bytes small = stored::encode(small_tensor());
  Bytes empty = stored::encode(Tensor());
  // Ascending key order.
  expect_stored(map, cat({u64le(2), u64le(2), empty, u64le(9), small}));

  TensorMap back =
      unwrap(stored::decode<TensorMap>(cat({u64le(2), u64le(3), empty, u64le(3), small})));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back.get(TensorIndex(3)), small_tensor());
}

}  // namespace
}  // namespace npu
