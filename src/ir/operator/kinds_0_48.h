#pragma once
// The operator kinds with variant index 0 (AveragePool2d) to 48 (LowLevelSlice).
// Each kind is a record whose fields, in declaration order, are its debug text
// and its stored form; operator_kinds.def lists the kinds in stored order.
//
// The fields named input, inputs, output, outputs, lhs, rhs, filter, bias and
// table, and the auxiliary tensors (scratchpad1, scratchpad2, lookup_values,
// max_bitmap, scratchpad, num_dummy, model), name tensors of the graph that
// holds the operator; the operator never holds tensor data. Fields named
// original_*_shape keep a tensor's shape from before lowering.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ir/operator/option_fields.h"
#include "ir_common/axis/axis.h"
#include "ir_common/axis/axis_tag.h"
#include "ir_common/axis/padding.h"
#include "ir_common/axis_index.h"
#include "ir_common/geometry.h"
#include "ir_common/shape/labeled_shape.h"
#include "ir_common/tensor/tensor_index.h"
#include "utils/core/record.h"

namespace npu::ir::op {

// An axis letter with two bounds along it.
using AxisSlice = std::pair<Axis, std::pair<std::uint64_t, std::uint64_t>>;
// An axis tag with two padding amounts along it.
using TaggedPad = std::pair<AxisTag, std::pair<std::uint64_t, std::uint64_t>>;

struct AveragePool2d {
  TensorIndex input;
  TensorIndex output;
  Padding padding;
  HeightWidth stride;
  HeightWidth kernel;
  Clipping clipping;  // stored before the dilation
  HeightWidth dilation;
  NPU_RECORD(AveragePool2d, input, output, padding, stride, kernel, clipping, dilation)
};

struct MaxPool2d {
  TensorIndex input;
  TensorIndex output;
  Padding padding;
  HeightWidth stride;
  HeightWidth kernel;
  Clipping clipping;
  HeightWidth dilation;
  PadValue pad_value = PadValue::Zero;
  NPU_RECORD(MaxPool2d, input, output, padding, stride, kernel, clipping, dilation, pad_value)
};

struct Conv2dTranspose {
  TensorIndex input;
  TensorIndex filter;
  TensorIndex bias;
  TensorIndex output;
  Padding padding;
  HeightWidth stride;
  HeightWidth dilation;
  Clipping clipping;
  std::uint64_t groups = 0;
  NPU_RECORD(Conv2dTranspose, input, filter, bias, output, padding, stride, dilation, clipping,
             groups)
};

struct Conv2d {
  TensorIndex input;
  TensorIndex filter;
  TensorIndex bias;
  TensorIndex output;
  Padding padding;
  HeightWidth stride;
  HeightWidth dilation;
  Clipping clipping;
  std::uint64_t groups = 0;
  NPU_RECORD(Conv2d, input, filter, bias, output, padding, stride, dilation, clipping, groups)
};

struct DepthwiseConv2d {
  TensorIndex input;
  TensorIndex filter;
  TensorIndex bias;
  TensorIndex output;
  Padding padding;
  HeightWidth stride;
  HeightWidth dilation;
  Clipping clipping;
  NPU_RECORD(DepthwiseConv2d, input, filter, bias, output, padding, stride, dilation, clipping)
};

struct Softmax {
  TensorIndex input;
  TensorIndex output;
  float beta = 0;
  std::uint64_t axis = 0;
  NPU_RECORD(Softmax, input, output, beta, axis)
};

struct Reshape {
  TensorIndex input;
  TensorIndex output;
  NPU_RECORD(Reshape, input, output)
};

struct Add {
  TensorIndex lhs;
  TensorIndex rhs;
  TensorIndex output;
  NPU_RECORD(Add, lhs, rhs, output)
};

struct LowLevelAdd {
  TensorIndex lhs;
  TensorIndex rhs;
  TensorIndex output;
  LabeledShape original_lhs_shape;
  LabeledShape original_rhs_shape;
  LabeledShape original_output_shape;
  NPU_RECORD(LowLevelAdd, lhs, rhs, output, original_lhs_shape, original_rhs_shape,
             original_output_shape)
};

struct Mul {
  TensorIndex lhs;
  TensorIndex rhs;
  TensorIndex output;
  NPU_RECORD(Mul, lhs, rhs, output)
};

struct LowLevelMul {
  TensorIndex lhs;
  TensorIndex rhs;
  TensorIndex output;
  LabeledShape original_lhs_shape;
  LabeledShape original_rhs_shape;
  LabeledShape original_output_shape;
  NPU_RECORD(LowLevelMul, lhs, rhs, output, original_lhs_shape, original_rhs_shape,
             original_output_shape)
};

struct Concatenation {
  std::vector<TensorIndex> inputs;
  TensorIndex output;
  AxisIndex axis;
  NPU_RECORD(Concatenation, inputs, output, axis)
};

struct Quantize {
  TensorIndex input;
  TensorIndex output;
  NPU_RECORD(Quantize, input, output)
};

struct Dequantize {
  TensorIndex input;
  TensorIndex output;
  NPU_RECORD(Dequantize, input, output)
};

struct Requantize {
  TensorIndex input;
  TensorIndex output;
  Clipping clipping;
  NPU_RECORD(Requantize, input, output, clipping)
};

struct LowLevelRequantize {
  TensorIndex input;
  TensorIndex output;
  Clipping clipping;
  NPU_RECORD(LowLevelRequantize, input, output, clipping)
};

struct Sigmoid {
  TensorIndex input;
  TensorIndex output;
  NPU_RECORD(Sigmoid, input, output)
};

struct Slice {
  TensorIndex input;
  TensorIndex output;
  std::vector<std::uint64_t> offset;  // start per axis
  std::vector<std::int64_t> steps;    // step per axis; may be negative
  NPU_RECORD(Slice, input, output, offset, steps)
};

// The permutation is not held: it follows from the shapes of the two tensors.
struct Transpose {
  TensorIndex input;
  TensorIndex output;
  NPU_RECORD(Transpose, input, output)
};

struct Pad {
  TensorIndex input;
  TensorIndex output;
  std::vector<UsizePair> pad;  // per axis: before (first) and after (second)
  PadValue value = PadValue::Zero;
  NPU_RECORD(Pad, input, output, pad, value)
};

struct LowLevelTranspose {
  TensorIndex input;
  TensorIndex output;
  BroadcastType broadcast_type;
  std::vector<AxisSlice> input_slice;
  std::vector<AxisSlice> output_slice;
  std::vector<Axis> broadcast_axes;
  NPU_RECORD(LowLevelTranspose, input, output, broadcast_type, input_slice, output_slice,
             broadcast_axes)
};

struct LowLevelIntraPad {
  TensorIndex input;
  TensorIndex output;
  std::vector<TaggedPad> output_pad;
  NPU_RECORD(LowLevelIntraPad, input, output, output_pad)
};

struct LowLevelConv2d {
  TensorIndex input;
  TensorIndex filter;
  TensorIndex bias;
  TensorIndex output;
  UsizePair horizontal_padding;  // left (first) and right (second) of the data
  HeightWidth stride;
  HeightWidth dilation;
  LabeledShape original_input_shape;
  LabeledShape original_filter_shape;
  LabeledShape original_bias_shape;
  LabeledShape original_output_shape;
  Clipping clipping;
  NPU_RECORD(LowLevelConv2d, input, filter, bias, output, horizontal_padding, stride, dilation,
             original_input_shape, original_filter_shape, original_bias_shape,
             original_output_shape, clipping)
};

struct LowLevelDepthwiseConv2d {
  TensorIndex input;
  TensorIndex filter;
  TensorIndex bias;
  TensorIndex output;
  UsizePair horizontal_padding;
  HeightWidth stride;
  HeightWidth dilation;
  LabeledShape original_input_shape;
  LabeledShape original_filter_shape;
  LabeledShape original_bias_shape;
  LabeledShape original_output_shape;
  Clipping clipping;
  NPU_RECORD(LowLevelDepthwiseConv2d, input, filter, bias, output, horizontal_padding, stride,
             dilation, original_input_shape, original_filter_shape, original_bias_shape,
             original_output_shape, clipping)
};

struct LowLevelPad {
  TensorIndex input;
  TensorIndex output;
  std::uint64_t padding_top = 0;     // rows added above
  std::uint64_t padding_bottom = 0;  // rows added below
  NPU_RECORD(LowLevelPad, input, output, padding_top, padding_bottom)
};

struct LowLevelMask {
  TensorIndex input;
  TensorIndex output;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  NPU_RECORD(LowLevelMask, input, output, offset, size)
};

// `operations` take the input's layout to the output's.
struct Lower {
  TensorIndex input;
  TensorIndex output;
  AxisOperations operations;
  NPU_RECORD(Lower, input, output, operations)
};

struct Unlower {
  TensorIndex input;
  TensorIndex output;
  AxisOperations operations;
  NPU_RECORD(Unlower, input, output, operations)
};

struct LowerFilter {
  TensorIndex input;
  TensorIndex output;
  NPU_RECORD(LowerFilter, input, output)
};

struct LowerBias {
  TensorIndex input;
  TensorIndex output;
  NPU_RECORD(LowerBias, input, output)
};

struct Repartition {
  TensorIndex input;
  TensorIndex output;
  TensorIndex scratchpad1;
  TensorIndex scratchpad2;
  NPU_RECORD(Repartition, input, output, scratchpad1, scratchpad2)
};

struct TensorDmaRepartition {
  TensorIndex input;
  TensorIndex output;
  NPU_RECORD(TensorDmaRepartition, input, output)
};

struct Mean {
  TensorIndex input;
  TensorIndex output;
  std::vector<AxisIndex> axes;  // the axes averaged over
  Clipping clipping;
  NPU_RECORD(Mean, input, output, axes, clipping)
};

struct FullyConnected {
  TensorIndex input;
  TensorIndex filter;
  TensorIndex bias;
  TensorIndex output;
  Clipping clipping;
  NPU_RECORD(FullyConnected, input, filter, bias, output, clipping)
};

struct MatMul {
  TensorIndex lhs;
  TensorIndex rhs;
  TensorIndex output;
  NPU_RECORD(MatMul, lhs, rhs, output)
};

// alpha * op(lhs) * op(rhs) + beta * bias, op transposing where trans_a or
// trans_b is set.
struct Gemm {
  TensorIndex lhs;
  TensorIndex rhs;
  TensorIndex bias;
  TensorIndex output;
  float alpha = 0;
  float beta = 0;
  bool trans_a = false;
  bool trans_b = false;
  NPU_RECORD(Gemm, lhs, rhs, bias, output, alpha, beta, trans_a, trans_b)
};

// The order of fields differs from the lowered convolutions: the filter
// shape comes before the padding.
struct LowLevelMaxPool2d {
  TensorIndex input;
  TensorIndex filter;
  TensorIndex output;
  LabeledShape original_filter_shape;
  UsizePair horizontal_padding;
  HeightWidth stride;
  HeightWidth dilation;
  LabeledShape original_input_shape;
  LabeledShape original_output_shape;
  Clipping clipping;
  NPU_RECORD(LowLevelMaxPool2d, input, filter, output, original_filter_shape, horizontal_padding,
             stride, dilation, original_input_shape, original_output_shape, clipping)
};

// The quantization scales of a bias, as numbers (not tensors).
struct AnnotateBias {
  TensorIndex input;
  TensorIndex output;
  double input_scale = 0;
  double output_scale = 0;
  std::vector<double> filter_scales;  // per output channel
  NPU_RECORD(AnnotateBias, input, output, input_scale, output_scale, filter_scales)
};

struct TableLookup {
  TensorIndex input;
  TensorIndex table;
  TensorIndex output;
  NPU_RECORD(TableLookup, input, table, output)
};

struct LowLevelTableLookup {
  TensorIndex input;
  TensorIndex table;
  TensorIndex output;
  std::optional<std::uint64_t> table_duplications;
  NPU_RECORD(LowLevelTableLookup, input, table, output, table_duplications)
};

struct QuantizedSoftmax {
  TensorIndex input;
  TensorIndex table;
  TensorIndex output;
  NPU_RECORD(QuantizedSoftmax, input, table, output)
};

struct LowerTable {
  TensorIndex input;
  TensorIndex output;
  NPU_RECORD(LowerTable, input, output)
};

// `num_dummy` names a tensor, not a number.
struct LowLevelSoftmax {
  TensorIndex input;
  TensorIndex table;
  TensorIndex lookup_values;
  TensorIndex max_bitmap;
  TensorIndex scratchpad;
  TensorIndex num_dummy;
  TensorIndex output;
  LabeledShape original_input_shape;
  NPU_RECORD(LowLevelSoftmax, input, table, lookup_values, max_bitmap, scratchpad, num_dummy,
             output, original_input_shape)
};

struct Broadcast {
  TensorIndex input;
  TensorIndex output;
  NPU_RECORD(Broadcast, input, output)
};

struct LowLevelBroadcast {
  TensorIndex input;
  TensorIndex output;
  LabeledShape original_input_shape;
  LabeledShape original_output_shape;
  NPU_RECORD(LowLevelBroadcast, input, output, original_input_shape, original_output_shape)
};

// An operator run on the host by an external runtime from the model held in
// the tensor `model`; `name` is the kind's own, beside the operator's name.
struct Tflite {
  std::vector<TensorIndex> inputs;
  std::vector<TensorIndex> outputs;
  TensorIndex model;
  std::string name;
  LayoutConversionType layout_conversion_type = LayoutConversionType::Implicit;
  NPU_RECORD(Tflite, inputs, outputs, model, name, layout_conversion_type)
};

struct OnnxRuntime {
  std::vector<TensorIndex> inputs;
  std::vector<TensorIndex> outputs;
  TensorIndex model;
  std::string name;
  LayoutConversionType layout_conversion_type = LayoutConversionType::Implicit;
  NPU_RECORD(OnnxRuntime, inputs, outputs, model, name, layout_conversion_type)
};

struct DepthToSpace {
  TensorIndex input;
  TensorIndex output;
  DepthToSpaceMode mode = DepthToSpaceMode::ColumnRowDepth;
  NPU_RECORD(DepthToSpace, input, output, mode)
};

struct LowLevelSlice {
  TensorIndex input;
  TensorIndex output;
  std::uint64_t offset = 0;  // start along the axis
  AxisIndex axis;
  NPU_RECORD(LowLevelSlice, input, output, offset, axis)
};

}  // namespace npu::ir::op
