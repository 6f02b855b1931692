#include "ir/operator/kinds_0_48.h"

#include <gtest/gtest.h>

#include <limits>

#include "ir/operator/operator_option.h"
#include "ir/operator/testing_bytes.h"
#include "utils/core/stored.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

namespace npu::ir {
namespace {

using Bytes = StoredBytes;

TensorIndex t(std::uint64_t i) {
  return TensorIndex(i);
}

std::vector<std::uint8_t> encode(const OperatorOption& o) {
  return stored::encode(o);
}

// The stored fields after the u32 kind index.
std::vector<std::uint8_t> fields_of(const OperatorOption& o) {
  auto bytes = encode(o);
  return {bytes.begin() + 4, bytes.end()};
}

const Clipping kUnclipped{-std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::infinity()};

// The kinds whose fields have a fixed size, and that size.
TEST(OperatorKinds0To48, FixedSizes) {
  const std::pair<OperatorOption, std::size_t> cases[] = {
      {op::AveragePool2d{}, 112},
      {op::MaxPool2d{}, 116},
      {op::Conv2dTranspose{}, 120},
      {op::Conv2d{}, 120},
      {op::DepthwiseConv2d{}, 112},
      {op::Softmax{}, 28},
      {op::Reshape{}, 16},
      {op::Add{}, 24},
      {op::Mul{}, 24},
      {op::Quantize{}, 16},
      {op::Dequantize{}, 16},
      {op::Requantize{}, 32},
      {op::LowLevelRequantize{}, 32},
      {op::Sigmoid{}, 16},
      {op::Transpose{}, 16},
      {op::LowLevelPad{}, 32},
      {op::LowLevelMask{}, 32},
      {op::LowerFilter{}, 16},
      {op::LowerBias{}, 16},
      {op::Repartition{}, 32},
      {op::TensorDmaRepartition{}, 16},
      {op::FullyConnected{}, 48},
      {op::MatMul{}, 24},
      {op::Gemm{}, 42},
      {op::TableLookup{}, 24},
      {op::LowLevelTableLookup{}, 25},
      {op::LowLevelTableLookup{t(0), t(1), t(2), 4}, 33},
      {op::QuantizedSoftmax{}, 24},
      {op::LowerTable{}, 16},
      {op::Broadcast{}, 16},
      {op::DepthToSpace{}, 20},
      {op::LowLevelSlice{}, 25},
  };
  for (const auto& [option, size] : cases) {
    auto bytes = encode(option);
    EXPECT_EQ(bytes.size(), 4 + size) << option.kind_name();
    EXPECT_EQ(bytes[0], static_cast<std::uint8_t>(option.kind())) << option.kind_name();
    EXPECT_EQ(stored::stored_size(option), bytes.size()) << option.kind_name();
  }
}

TEST(OperatorKinds0To48, FieldOrder) {
  EXPECT_EQ(encode(op::Reshape{t(3), t(7)}), Bytes().u32(6).u64(3).u64(7).data);

  // Padding is top, left, bottom, right.
  op::Conv2d conv{t(1),   t(2),      t(3), t(4), Padding{1, 2, 3, 4}, HeightWidth{5, 6},
                  {7, 8}, {-1, 6.5}, 9};
  auto conv_fields = Bytes()
                         .u64(1)
                         .u64(2)
                         .u64(3)
                         .u64(4)
                         .u64(1)
                         .u64(2)
                         .u64(3)
                         .u64(4)
                         .u64(5)
                         .u64(6)
                         .u64(7)
                         .u64(8)
                         .f64(-1)
                         .f64(6.5)
                         .u64(9)
                         .data;
  EXPECT_EQ(encode(conv), Bytes().u32(3).append(conv_fields).data);
  // The transposed convolution stores the same fields; the depthwise one
  // stores all but the groups.
  op::Conv2dTranspose transposed{conv.input,    conv.filter,   conv.bias,
                                 conv.output,   conv.padding,  conv.stride,
                                 conv.dilation, conv.clipping, conv.groups};
  EXPECT_EQ(encode(transposed), Bytes().u32(2).append(conv_fields).data);
  op::DepthwiseConv2d depthwise{conv.input,   conv.filter, conv.bias,     conv.output,
                                conv.padding, conv.stride, conv.dilation, conv.clipping};
  EXPECT_EQ(fields_of(depthwise),
            std::vector<std::uint8_t>(conv_fields.begin(), conv_fields.end() - 8));

  // Pooling stores the clipping between the kernel and the dilation.
  op::MaxPool2d pool{t(1),   t(2),   Padding{0, 0, 1, 1}, {2, 2}, {3, 3},
                     {0, 6}, {1, 1}, PadValue::Min};
  EXPECT_EQ(encode(pool), Bytes()
                              .u32(1)
                              .u64(1)
                              .u64(2)
                              .u64(0)
                              .u64(0)
                              .u64(1)
                              .u64(1)
                              .u64(2)
                              .u64(2)
                              .u64(3)
                              .u64(3)
                              .f64(0)
                              .f64(6)
                              .u64(1)
                              .u64(1)
                              .u32(1)
                              .data);

  EXPECT_EQ(encode(op::Softmax{t(1), t(2), 0.5f, 3}),
            Bytes().u32(5).u64(1).u64(2).f32(0.5f).u64(3).data);
  EXPECT_EQ(encode(op::Gemm{t(1), t(2), t(3), t(4), 1.5f, 2.0f, true, false}),
            Bytes().u32(35).u64(1).u64(2).u64(3).u64(4).f32(1.5f).f32(2.0f).u8(1).u8(0).data);
  EXPECT_EQ(encode(op::Concatenation{{t(1), t(2)}, t(3), AxisIndex(2)}),
            Bytes().u32(11).u64(2).u64(1).u64(2).u64(3).u8(2).data);
  EXPECT_EQ(encode(op::Slice{t(1), t(2), {0, 4}, {1, -1}}),
            Bytes()
                .u32(17)
                .u64(1)
                .u64(2)
                .u64(2)
                .u64(0)
                .u64(4)
                .u64(2)
                .u64(1)
                .raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})
                .data);
  EXPECT_EQ(encode(op::Pad{t(1), t(2), {{1, 2}}, PadValue::Zero}),
            Bytes().u32(19).u64(1).u64(2).u64(1).u64(1).u64(2).u32(0).data);
  EXPECT_EQ(encode(op::LowLevelTableLookup{t(1), t(2), t(3), std::nullopt}),
            Bytes().u32(39).u64(1).u64(2).u64(3).u8(0).data);
  EXPECT_EQ(encode(op::LowLevelTableLookup{t(1), t(2), t(3), 4}),
            Bytes().u32(39).u64(1).u64(2).u64(3).u8(1).u64(4).data);
  EXPECT_EQ(encode(op::LowLevelSlice{t(1), t(2), 3, AxisIndex(4)}),
            Bytes().u32(48).u64(1).u64(2).u64(3).u8(4).data);
  EXPECT_EQ(encode(op::DepthToSpace{t(1), t(2), DepthToSpaceMode::DepthColumnRow}),
            Bytes().u32(47).u64(1).u64(2).u32(1).data);
  EXPECT_EQ(encode(op::Mean{t(1), t(2), {AxisIndex(1), AxisIndex(2)}, kUnclipped}),
            Bytes()
                .u32(32)
                .u64(1)
                .u64(2)
                .u64(2)
                .u8(1)
                .u8(2)
                .f64(kUnclipped.min)
                .f64(kUnclipped.max)
                .data);
  EXPECT_EQ(encode(op::AnnotateBias{t(1), t(2), 0.5, 0.25, {2.0}}),
            Bytes().u32(37).u64(1).u64(2).f64(0.5).f64(0.25).u64(1).f64(2.0).data);
}

TEST(OperatorKinds0To48, EnumAndListFields) {
  // LowLevelTranspose: the broadcast type, then (axis, bounds) entries of 20
  // bytes, then the broadcast axes of 4 bytes each.
  op::LowLevelTranspose direct{
      t(1), t(2), BroadcastType::Direct{}, {{Axis::Channel, {0, 16}}}, {}, {Axis::Width}};
  EXPECT_EQ(
      encode(direct),
      Bytes().u32(20).u64(1).u64(2).u32(0).u64(1).u32(2).u64(0).u64(16).u64(0).u64(1).u32(0).data);
  op::LowLevelTranspose custom{t(1), t(2), BroadcastType::Custom{t(9)}, {}, {}, {}};
  EXPECT_EQ(encode(custom), Bytes().u32(20).u64(1).u64(2).u32(2).u64(9).u64(0).u64(0).u64(0).data);

  // Lower with one Permute(1, 0).
  op::Lower lower{t(1), t(2), AxisOperations{{AxisOperation(PermuteOp{{1, 0}})}}};
  EXPECT_EQ(encode(lower), Bytes().u32(26).u64(1).u64(2).u64(1).u32(2).u64(2).u64(1).u64(0).data);

  // External models: empty lists and name are a zero count each.
  op::Tflite tflite{{}, {}, t(5), "", LayoutConversionType::Terminate};
  EXPECT_EQ(encode(tflite), Bytes().u32(45).u64(0).u64(0).u64(5).u64(0).u32(3).data);
  op::OnnxRuntime onnx{{t(1)}, {t(2), t(3)}, t(4), "Resize", LayoutConversionType::Implicit};
  EXPECT_EQ(encode(onnx),
            Bytes().u32(46).u64(1).u64(1).u64(2).u64(2).u64(3).u64(4).text("Resize").u32(0).data);

  op::LowLevelIntraPad intra{t(1), t(2), {{AxisTag(LabelTag{"H"}), {1, 2}}}};
  EXPECT_EQ(fields_of(intra), Bytes()
                                  .u64(1)
                                  .u64(2)
                                  .u64(1)
                                  .append(stored::encode(AxisTag(LabelTag{"H"})))
                                  .u64(1)
                                  .u64(2)
                                  .data);
}

TEST(OperatorKinds0To48, ReadingErrors) {
  const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
      // PadValue of a MaxPool2d.
      {Bytes().u32(1).append(std::vector<std::uint8_t>(112, 0)).u32(2).data,
       "invalid value: integer `2`, expected variant index 0 <= i < 2"},
      // A bool of Gemm.
      {Bytes().u32(35).append(std::vector<std::uint8_t>(40, 0)).u8(2).u8(0).data,
       "invalid u8 while decoding bool, expected 0 or 1, found 2"},
      // The optional table duplications.
      {Bytes().u32(39).u64(1).u64(2).u64(3).u8(5).data, "tag for enum is not valid, found 5"},
      // The broadcast type, an axis of an input slice, an axis operation.
      {Bytes().u32(20).u64(1).u64(2).u32(3).data,
       "invalid value: integer `3`, expected variant index 0 <= i < 3"},
      {Bytes().u32(20).u64(1).u64(2).u32(0).u64(1).u32(10).u64(0).u64(16).data,
       "invalid value: integer `10`, expected variant index 0 <= i < 10"},
      {Bytes().u32(26).u64(1).u64(2).u64(1).u32(7).data,
       "invalid value: integer `7`, expected variant index 0 <= i < 7"},
      // The layout conversion type of a Tflite with an empty name.
      {Bytes().u32(45).u64(0).u64(0).u64(5).u64(0).u32(4).data,
       "invalid value: integer `4`, expected variant index 0 <= i < 4"},
      // The depth-to-space mode.
      {Bytes().u32(47).u64(1).u64(2).u32(2).data,
       "invalid value: integer `2`, expected variant index 0 <= i < 2"},
      // The name of an OnnxRuntime.
      {Bytes().u32(46).u64(0).u64(0).u64(5).u64(2).raw({0xC3, 0x28}).u32(0).data,
       "string is not valid utf8: invalid utf-8 sequence of 1 bytes from index 0"},
      // Data that ends inside the clipping of a Conv2d.
      {Bytes().u32(3).append(std::vector<std::uint8_t>(100, 0)).data,
       "io error: unexpected end of file"},
  };
  for (const auto& [bytes, message] : cases) {
    EXPECT_ERROR(stored::decode<OperatorOption>(bytes), message);
  }
}

TEST(OperatorKinds0To48, RoundTrip) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const OperatorOption options[] = {
      op::AveragePool2d{t(1), t(2), {1, 2, 3, 4}, {1, 1}, {3, 3}, kUnclipped, {1, 1}},
      op::MaxPool2d{t(1), t(2), {0, 1, 0, 1}, {2, 2}, {2, 2}, {0, 6}, {1, 1}, PadValue::Min},
      op::Conv2d{t(1), t(2), t(3), t(4), {1, 1, 1, 1}, {1, 1}, {2, 2}, kUnclipped, 2},
      op::Softmax{t(1), t(2), 1.0f, 3},
      op::LowLevelAdd{t(1), t(2), t(3), LabeledShape::nhwc(1, 2, 3, 4),
                      LabeledShape::nchw(1, 2, 1, 1),
                      LabeledShape::from_dims(std::vector<std::uint64_t>{5})},
      op::Concatenation{{t(1), t(2), t(3)}, t(4), AxisIndex(1)},
      op::Requantize{t(1), t(2), {nan, 1.0}},
      op::Slice{t(1), t(2), {0, 1, 2}, {1, -1, 2}},
      op::Pad{t(1), t(2), {{0, 1}, {2, 3}}, PadValue::Min},
      op::LowLevelTranspose{t(1),
                            t(2),
                            BroadcastType::Transpose{},
                            {{Axis::Height, {0, 4}}},
                            {{Axis::GroupOuter, {1, 2}}},
                            {Axis::Batch, Axis::Channel}},
      op::LowLevelIntraPad{
          t(1), t(2), {{AxisTag(LabelStrideTag{"W/o", 4}), {0, 3}}, {AxisTag(), {1, 1}}}},
      op::LowLevelConv2d{t(1),
                         t(2),
                         t(3),
                         t(4),
                         {1, 2},
                         {1, 1},
                         {1, 1},
                         LabeledShape::nhwc(1, 8, 8, 3),
                         LabeledShape::nchw(4, 3, 3, 3),
                         LabeledShape::from_dims(std::vector<std::uint64_t>{4}),
                         LabeledShape::nhwc(1, 8, 8, 4),
                         {0, 6}},
      op::Unlower{t(1), t(2),
                  AxisOperations{{AxisOperation(SplitOp{1, 4}), AxisOperation(MergeOp{0, 2}),
                                  AxisOperation(UntileOp{2, 3})}}},
      op::Mean{t(1), t(2), {AxisIndex(1), AxisIndex(2)}, kUnclipped},
      op::Gemm{t(1), t(2), t(3), t(4), 1.0f, 0.5f, false, true},
      op::LowLevelMaxPool2d{
          t(1),
          t(2),
          t(3),
          LabeledShape::nhwc(1, 3, 3, 1),
          {0, 1},
          {2, 2},
          {1, 1},
          LabeledShape::nhwc(1, 8, 8, 4),
          LabeledShape::nhwc(1, 4, 4, 4),
          {0, 6}},
      op::AnnotateBias{t(1), t(2), 0.5, 0.125, {1.0, 2.0, 0.25}},
      op::LowLevelTableLookup{t(1), t(2), t(3), 2},
      op::LowLevelSoftmax{t(1), t(2), t(3), t(4), t(5), t(6), t(7), LabeledShape::nhwc(1, 1, 1, 8)},
      op::LowLevelBroadcast{t(1), t(2), LabeledShape::nhwc(1, 1, 1, 8),
                            LabeledShape::nhwc(1, 4, 4, 8)},
      op::OnnxRuntime{{t(1), t(2)}, {t(3)}, t(4), "Größe", LayoutConversionType::Transparent},
      op::DepthToSpace{t(1), t(2), DepthToSpaceMode::DepthColumnRow},
      op::LowLevelSlice{t(1), t(2), 7, AxisIndex(3)},
  };
  for (const auto& option : options) {
    auto bytes = encode(option);
    EXPECT_EQ(stored::stored_size(option), bytes.size()) << option.kind_name();
    auto back = stored::decode<OperatorOption>(bytes);
    ASSERT_TRUE(back) << option.kind_name();
    EXPECT_EQ(*back, option) << option.kind_name();
    EXPECT_EQ(encode(*back), bytes) << option.kind_name();
  }
}

TEST(OperatorKinds0To48, DebugText) {
  EXPECT_EQ(
      to_debug(OperatorOption(op::Concatenation{{TensorIndex(1)}, TensorIndex(2), AxisIndex(3)})),
      "Concatenation { inputs: [TensorIndex(1)], output: TensorIndex(2), axis: AxisIndex(3) }");
  EXPECT_EQ(to_debug(op::LowLevelTranspose{TensorIndex(0),
                                           TensorIndex(1),
                                           BroadcastType::Custom{TensorIndex(2)},
                                           {{Axis::Channel, {0, 16}}},
                                           {},
                                           {Axis::Width}}),
            "LowLevelTranspose { input: TensorIndex(0), output: TensorIndex(1), broadcast_type: "
            "Custom { snoop_bitmap: TensorIndex(2) }, input_slice: [(Channel, (0, 16))], "
            "output_slice: [], broadcast_axes: [Width] }");
  EXPECT_EQ(to_debug(op::LowLevelTableLookup{TensorIndex(0), TensorIndex(1), TensorIndex(2),
                                             std::nullopt}),
            "LowLevelTableLookup { input: TensorIndex(0), table: TensorIndex(1), output: "
            "TensorIndex(2), table_duplications: None }");
  EXPECT_EQ(to_debug(op::Tflite{{}, {}, TensorIndex(5), "add", LayoutConversionType::Transparent}),
            "Tflite { inputs: [], outputs: [], model: TensorIndex(5), name: \"add\", "
            "layout_conversion_type: Transparent }");
}

}  // namespace
}  // namespace npu::ir
