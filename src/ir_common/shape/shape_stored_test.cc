// The stored bytes of the shape, axis and padding records.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ir_common/axis/axis.h"
#include "ir_common/axis/axis_desc.h"
#include "ir_common/axis/axis_tag.h"
#include "ir_common/axis/padding.h"
#include "ir_common/shape/tensor_shape.h"
#include "ir_common/stored_testing.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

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

using enum Axis;

const Bytes kZero8 = hex("00 00 00 00 00 00 00 00");

TEST(AxisStoredForm, Tags) {
  expect_stored(tag_none(), hex("00 00 00 00"));
  expect_stored(tag_label("W"), hex("01 00 00 00  01 00 00 00 00 00 00 00  57"));
  expect_stored(tag_label("N"), hex("01 00 00 00  01 00 00 00 00 00 00 00  4E"));
  expect_stored(tag_label_stride("W", 2),
                hex("02 00 00 00  01 00 00 00 00 00 00 00  57  02 00 00 00 00 00 00 00"));
  // An empty label is allowed.
  expect_stored(tag_label(""), cat({hex("01 00 00 00"), kZero8}));

  EXPECT_ERROR(stored::decode<AxisTag>(hex("03 00 00 00")),
               "invalid value: integer `3`, expected variant index 0 <= i < 3");
  EXPECT_ERROR(stored::decode<AxisTag>(cat({hex("01 00 00 00"), u64le(1), hex("FF")})),
               "string is not valid utf8: invalid utf-8 sequence of 1 bytes from index 0");
  EXPECT_ERROR(stored::decode<AxisTag>(hex("02 00 00 00  01 00 00 00 00 00 00 00  57  02")),
               "io error: unexpected end of file");
}

TEST(AxisStoredForm, AxisEntries) {
  // An AxisDesc starts with its size, an AxisTagSizeStride with its tag.
  AxisDesc desc(3, -1, tag_label("C"));
  AxisTagSizeStride tss{tag_label("C"), 3, -1};
  Bytes label_c = cat({u32le(1), str("C")});
  expect_stored(desc, cat({u64le(3), hex("FF FF FF FF FF FF FF FF"), label_c}));
  expect_stored(tss, cat({label_c, u64le(3), hex("FF FF FF FF FF FF FF FF")}));
  expect_stored(AxisTagSize(tag_label("C"), 3), cat({label_c, u64le(3)}));
  expect_stored(TileAxisSize{2, 16}, cat({u64le(2), u64le(16)}));

  expect_stored(AxisPosition{InnerMostTail{}}, hex("01 00 00 00"));
  expect_stored(AxisPosition{InnerMostInSlice{}}, hex("02 00 00 00"));
  expect_stored(AxisPosition{WithInnerAxis{tag_label("W")}}, cat({u32le(0), u32le(1), str("W")}));
  EXPECT_ERROR(stored::decode<AxisPosition>(hex("03 00 00 00")),
               "invalid value: integer `3`, expected variant index 0 <= i < 3");
}

TEST(AxisStoredForm, AxisMapText) {
  EXPECT_EQ(to_debug(AxisMap{Batch, Height, Width, Channel}),
            "AxisMap { axes: {Batch, Height, Width, Channel} }");
}

TEST(PaddingStoredForm, Records) {
  expect_stored(Padding{1, 1, 1, 1}, cat({u64le(1), u64le(1), u64le(1), u64le(1)}));
  // Fields in the order top, left, bottom, right.
  expect_stored(Padding{.top = 1, .left = 2, .bottom = 3, .right = 4},
                cat({u64le(1), u64le(2), u64le(3), u64le(4)}));
  expect_stored(GeneralPadding{5, 6}, cat({u64le(5), u64le(6)}));
  expect_stored(PaddingInfo{7, 8}, cat({u64le(7), u64le(8)}));
  expect_stored(PadValue::Zero, hex("00 00 00 00"));
  expect_stored(PadValue::Min, hex("01 00 00 00"));
  EXPECT_ERROR(stored::decode<PadValue>(hex("02 00 00 00")),
               "invalid value: integer `2`, expected variant index 0 <= i < 2");
  expect_stored(std::vector<GeneralPadding>{}, kZero8);
  expect_stored(std::vector<PaddingInfo>{{1, 2}}, cat({u64le(1), u64le(1), u64le(2)}));
}

// A labeled N=1, C=3, H=224, W=224 in that order, neither filter flag set.
const Bytes kNchw224 =
    hex("04 00 00 00 00 00 00 00"
        "03 00 00 00  01 00 00 00 00 00 00 00"
        "02 00 00 00  03 00 00 00 00 00 00 00"
        "01 00 00 00  E0 00 00 00 00 00 00 00"
        "00 00 00 00  E0 00 00 00 00 00 00 00"
        "00 00");

TEST(ShapeStoredForm, LabeledShapeKeepsAxisOrder) {
  LabeledShape nchw{AxisSizeMap{{Batch, 1}, {Channel, 3}, {Height, 224}, {Width, 224}}};
  ASSERT_EQ(kNchw224.size(), 58u);
  expect_stored(nchw, kNchw224);
  expect_stored(TensorShape(nchw), cat({u32le(0), kNchw224}));

  // The reverse insertion order is another value with other bytes.
  LabeledShape whcn{AxisSizeMap{{Width, 224}, {Height, 224}, {Channel, 3}, {Batch, 1}}};
  Bytes reversed = stored::encode(whcn);
  EXPECT_NE(reversed, kNchw224);
  EXPECT_EQ(unwrap(stored::decode<LabeledShape>(reversed)).axis_size_map.axis_set(),
            (AxisMap{Width, Height, Channel, Batch}));

  // A repeated axis keeps its first position and takes the last size.
  Bytes repeated =
      cat({u64le(3), u32le(2), u64le(3), u32le(0), u64le(5), u32le(2), u64le(8), hex("00 01")});
  LabeledShape back = unwrap(stored::decode<LabeledShape>(repeated));
  EXPECT_EQ(back.axis_size_map, (AxisSizeMap{{Channel, 8}, {Width, 5}}));
  EXPECT_FALSE(back.filter_hw_broadcasted);
  EXPECT_TRUE(back.filter_diag_broadcasted);

  EXPECT_ERROR(stored::decode<LabeledShape>(cat({u64le(1), u32le(10), u64le(1), hex("00 00")})),
               "invalid value: integer `10`, expected variant index 0 <= i < 10");
  EXPECT_ERROR(stored::decode<LabeledShape>(cat({u64le(0), hex("02 00")})),
               "invalid u8 while decoding bool, expected 0 or 1, found 2");
  // A corrupt entry count ends with the input, not with the memory.
  EXPECT_ERROR(stored::decode<LabeledShape>(cat({u64le(std::uint64_t{1} << 40), u32le(1)})),
               "io error: unexpected end of file");
}

TEST(ShapeStoredForm, LoweredShapes) {
  LoweredFilterShape filter;
  filter.axis_size_map = AxisSizeMap{{ChannelOuter, 2}, {Width, 8}};
  filter.filter_layout = FilterLayout::ChannelPartitioned;
  filter.reg_slices = 1;
  filter.original_groups_fork = 12;
  filter.height_reuse = true;
  filter.reg_slice_out_slice_diag_broadcasted = 20;
  static_assert(record::field_count<LoweredFilterShape> == 20);
  Bytes map = cat({u64le(2), u32le(7), u64le(2), u32le(0), u64le(8)});
  Bytes fixed = cat(
      {u32le(1), u64le(1), Bytes(10 * 8, 0), u64le(12), hex("00 00 00 01"), u64le(0), u64le(20)});
  ASSERT_EQ(fixed.size(), 120u);
  expect_stored(filter, cat({map, fixed}));
  Bytes bad_layout = cat({map, u32le(2)});
  EXPECT_ERROR(stored::decode<LoweredFilterShape>(bad_layout),
               "invalid value: integer `2`, expected variant index 0 <= i < 2");

  LoweredActivationShape act{AxisSizeMap{{Height, 4}, {Width, 30}}, 1, 32};
  expect_stored(act, cat({u64le(2), u32le(1), u64le(4), u32le(0), u64le(30), u64le(1), u64le(32)}));
  LoweredBiasShape bias{AxisSizeMap{{Channel, 16}}, 1, 2, 8, true};
  expect_stored(bias,
                cat({u64le(1), u32le(2), u64le(16), u64le(1), u64le(2), u64le(8), hex("01")}));
  expect_stored(TensorShape(LoweredTableShape{AxisSizeMap{{Width, 256}}}),
                cat({u32le(4), u64le(1), u32le(0), u64le(256)}));
  expect_stored(TensorShape(UnlabeledShape{{2, 3}}), cat({u32le(5), u64le(2), u64le(2), u64le(3)}));
  expect_stored(TensorShape(WrappedScalarShape{}), hex("0B 00 00 00"));
}

TEST(ShapeStoredForm, DynamicShape) {
  expect_stored(DynamicShape{Undetermined{4}}, cat({hex("00 00 00 00"), u64le(4)}));
  // As a tensor shape: the kind 6, the variant 0, then ndim.
  expect_stored(TensorShape(DynamicShape{Undetermined{4}}),
                hex("06 00 00 00  00 00 00 00  04 00 00 00 00 00 00 00"));
  expect_stored(DynamicShape{Undetermined{0}}, cat({hex("00 00 00 00"), kZero8}));
  expect_stored(DynamicShape{Determined{{1, 2}}},
                cat({hex("01 00 00 00"), u64le(2), u64le(1), u64le(2)}));
  expect_stored(DynamicShape{Determined{}}, cat({hex("01 00 00 00"), kZero8}));

  EXPECT_ERROR(stored::decode<DynamicShape>(hex("00 00 00 00  04 00 00 00 00 00 00")),
               "io error: unexpected end of file");
  EXPECT_ERROR(stored::decode<DynamicShape>(hex("02 00 00 00")),
               "invalid value: integer `2`, expected variant index 0 <= i < 2");
  EXPECT_ERROR(stored::decode<TensorShape>(hex("0D 00 00 00")),
               "invalid value: integer `13`, expected variant index 0 <= i < 13");
}

TEST(ShapeStoredForm, TaggedAndBufferShapes) {
  Bytes label_w = cat({u32le(1), str("W")});
  TaggedShape tagged{{AxisTagSize(tag_label("W"), 4)}};
  Bytes tagged_bytes = cat({u64le(1), label_w, u64le(4)});
  expect_stored(tagged, tagged_bytes);
  // Variant 9, then the list with nothing in between.
  expect_stored(TensorShape(tagged), cat({hex("09 00 00 00"), tagged_bytes}));
  expect_stored(TaggedShape{}, kZero8);

  expect_stored(BufferShape{{}, {}, {}, 1},
                hex("00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"
                    "00 00 00 00 00 00 00 00  01 00 00 00 00 00 00 00"));
  BufferShape buffer{{AxisTagSize(tag_label("W"), 4)}, {}, {AxisTagSize(tag_none(), 2)}, 32};
  expect_stored(TensorShape(buffer),
                cat({u32le(8), tagged_bytes, kZero8, u64le(1), u32le(0), u64le(2), u64le(32)}));
}

TEST(ShapeStoredForm, StridedShapeAxesStartWithTheirTag) {
  StridedShape strided{{AxisDesc(2, -1, tag_label("W")), AxisDesc(3, 1, tag_none())}, 5};
  Bytes axes = cat({u64le(2), u32le(1), str("W"), u64le(2), hex("FF FF FF FF FF FF FF FF"),
                    u32le(0), u64le(3), u64le(1)});
  expect_stored(strided, cat({axes, u64le(5)}));
  expect_stored(TensorShape(strided), cat({u32le(10), axes, u64le(5)}));
  expect_stored(StridedShape{}, cat({kZero8, kZero8}));
  EXPECT_ERROR(stored::decode<StridedShape>(cat({u64le(1), u32le(3)})),
               "invalid value: integer `3`, expected variant index 0 <= i < 3");
  EXPECT_ERROR(stored::decode<StridedShape>(cat({u64le(std::uint64_t{1} << 40), u32le(0)})),
               "io error: unexpected end of file");
}

TEST(ShapeStoredForm, Projections) {
  Projection one{{AxisDesc(4, 1, tag_none())}, 0};
  Bytes one_bytes =
      hex("01 00 00 00 00 00 00 00  04 00 00 00 00 00 00 00  01 00 00 00 00 00 00 00"
          "00 00 00 00  00 00 00 00 00 00 00 00");
  ASSERT_EQ(one_bytes.size(), 36u);
  expect_stored(one, one_bytes);
  expect_stored(Projection{{}, -16}, cat({kZero8, hex("F0 FF FF FF FF FF FF FF")}));

  // A projection shape and a buffer strided shape with equal fields differ
  // only in the tensor shape's variant number.
  Projection tail{{AxisDesc(8, 2, tag_label("C"))}, 3};
  ProjectionShape ps{one, Projection{}, tail, 16};
  BufferStridedShape bs{one, Projection{}, tail, 16};
  Bytes fields = cat({one_bytes, kZero8, kZero8, stored::encode(tail), u64le(16)});
  expect_stored(ps, fields);
  expect_stored(bs, fields);
  expect_stored(TensorShape(ps), cat({u32le(7), fields}));
  expect_stored(TensorShape(bs), cat({u32le(12), fields}));
}

}  // namespace
}  // namespace npu
