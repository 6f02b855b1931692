#pragma once
// The operator kinds of variant index 49 to 144 whose fields are tensors,
// numbers, texts and the shared shape and axis records: one record each, in
// namespace `npu::ir::op`, named after the kind. The field list is the stored
// order; the debug text is `Exp { input: TensorIndex(3), output: TensorIndex(7) }`.
// Nothing here checks that tensor indices, axis numbers or the lengths of
// lists that belong together agree; the operator model does that later.
//
// The kinds that carry programs, commands or nested operators are in
// kinds_49_144_nested.h.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ir/contraction/contraction.h"
#include "ir/operator/option_fields.h"
#include "ir_common/axis/axis_tag.h"
#include "ir_common/axis/padding.h"
#include "ir_common/buffer.h"
#include "ir_common/geometry.h"
#include "ir_common/shape/labeled_shape.h"
#include "ir_common/shape/tagged_shape.h"
#include "ir_common/tensor/tensor_index.h"
#include "utils/core/record.h"

namespace npu::ir::op {

// Kinds that read one tensor and write one.
#define NPU_UNARY_KIND(Kind)        \
  struct Kind {                     \
    TensorIndex input;              \
    TensorIndex output;             \
    NPU_RECORD(Kind, input, output) \
  };
// Kinds that combine two tensors element by element.
#define NPU_BINARY_KIND(Kind)          \
  struct Kind {                        \
    TensorIndex lhs;                   \
    TensorIndex rhs;                   \
    TensorIndex output;                \
    NPU_RECORD(Kind, lhs, rhs, output) \
  };
// Kinds that reduce over the axes listed one byte each.
#define NPU_REDUCE_KIND(Kind)             \
  struct Kind {                           \
    TensorIndex input;                    \
    TensorIndex output;                   \
    std::vector<std::uint8_t> axes;       \
    NPU_RECORD(Kind, input, output, axes) \
  };

NPU_UNARY_KIND(LowLevelExpand)
NPU_UNARY_KIND(LowLevelReshape)
NPU_UNARY_KIND(Retype)
NPU_UNARY_KIND(LowLevelRetype)

// A program of device instructions run on the inputs held in registers.
struct IsaInstruction {
  std::vector<TensorIndex> inputs;
  TensorIndex output;
  // The stored instruction list, kept as bytes; decoded only when verified.
  Buffer instructions;
  // The register of each input, and of the output.
  std::vector<std::uint8_t> input_regs;
  std::uint8_t output_reg = 0;
  NPU_RECORD(IsaInstruction, inputs, output, instructions, input_regs, output_reg)
};

struct Permute {
  TensorIndex input;
  std::vector<std::uint64_t> perm;
  TensorIndex output;
  NPU_RECORD(Permute, input, perm, output)
};

NPU_UNARY_KIND(Softplus)
NPU_BINARY_KIND(Div)
NPU_REDUCE_KIND(ReduceL1)
NPU_REDUCE_KIND(ReduceL2)

struct L1Normalization {
  TensorIndex input;
  TensorIndex output;
  std::uint64_t axis = 0;
  NPU_RECORD(L1Normalization, input, output, axis)
};
struct L2Normalization {
  TensorIndex input;
  TensorIndex output;
  std::uint64_t axis = 0;
  NPU_RECORD(L2Normalization, input, output, axis)
};

struct LowLevelL2Normalization {
  TensorIndex input;
  TensorIndex squares;
  TensorIndex scratchpad;
  TensorIndex num_dummy;
  TensorIndex output;
  LabeledShape original_input_shape;
  NPU_RECORD(LowLevelL2Normalization, input, squares, scratchpad, num_dummy, output,
             original_input_shape)
};

struct Alias {
  std::vector<TensorIndex> inputs;
  TensorIndex output;
  std::uint64_t offset = 0;
  std::vector<std::uint64_t> heights;
  NPU_RECORD(Alias, inputs, output, offset, heights)
};

NPU_UNARY_KIND(Reheight)

// `axis` is one raw byte, unlike the 8-byte axis numbers of other kinds.
struct LowLevelConcatenation {
  std::vector<TensorIndex> inputs;
  TensorIndex output;
  std::uint8_t axis = 0;
  NPU_RECORD(LowLevelConcatenation, inputs, output, axis)
};

NPU_UNARY_KIND(Move)

struct ImageToColumn {
  TensorIndex input;
  TensorIndex output;
  LabeledShape filter_shape;
  Padding padding;
  HeightWidth stride;
  HeightWidth dilation;
  NPU_RECORD(ImageToColumn, input, output, filter_shape, padding, stride, dilation)
};

struct ArgMax {
  TensorIndex input;
  TensorIndex output;
  std::uint64_t axis = 0;
  bool select_last_index = false;
  NPU_RECORD(ArgMax, input, output, axis, select_last_index)
};

NPU_UNARY_KIND(Bridge)
NPU_UNARY_KIND(Noop)

// `alpha` is an f64, unlike the f32 `alpha` of `Elu`.
struct LeakyRelu {
  TensorIndex input;
  TensorIndex output;
  double alpha = 0;
  NPU_RECORD(LeakyRelu, input, output, alpha)
};

struct Sum {
  std::vector<TensorIndex> inputs;
  TensorIndex output;
  NPU_RECORD(Sum, inputs, output)
};

NPU_REDUCE_KIND(ReduceSum)

struct Mlir {
  std::vector<TensorIndex> inputs;
  std::vector<TensorIndex> outputs;
  std::string mlir;
  std::string name;
  bool output_is_returned = false;
  NPU_RECORD(Mlir, inputs, outputs, mlir, name, output_is_returned)
};

struct TopOne {
  TensorIndex input;
  TensorIndex output;
  LabeledShape original_shape;
  std::uint64_t axis = 0;
  bool select_last_index = false;
  NPU_RECORD(TopOne, input, output, original_shape, axis, select_last_index)
};

struct ParallelogramCopy {
  TensorIndex input;
  TensorIndex output;
  std::uint64_t valid_slice_height = 0;
  NPU_RECORD(ParallelogramCopy, input, output, valid_slice_height)
};

struct ParallelogramSlice {
  TensorIndex input;
  TensorIndex scratchpad;
  TensorIndex output;
  bool is_upward = false;
  NPU_RECORD(ParallelogramSlice, input, scratchpad, output, is_upward)
};

struct LayerNormalization {
  TensorIndex input;
  TensorIndex scale;
  TensorIndex bias;
  TensorIndex output;
  std::uint64_t axis = 0;
  float epsilon = 0;
  NPU_RECORD(LayerNormalization, input, scale, bias, output, axis, epsilon)
};

struct Gather {
  TensorIndex input;
  TensorIndex indices;
  TensorIndex output;
  std::uint64_t axis = 0;
  NPU_RECORD(Gather, input, indices, output, axis)
};

// The exponent is a tensor.
struct Pow {
  TensorIndex base;
  TensorIndex power;
  TensorIndex output;
  NPU_RECORD(Pow, base, power, output)
};

NPU_BINARY_KIND(Sub)

struct LowLevelSub {
  TensorIndex lhs;
  TensorIndex rhs;
  TensorIndex output;
  LabeledShape original_lhs_shape;
  LabeledShape original_rhs_shape;
  LabeledShape original_output_shape;
  NPU_RECORD(LowLevelSub, lhs, rhs, output, original_lhs_shape, original_rhs_shape,
             original_output_shape)
};

NPU_UNARY_KIND(Gelu)
NPU_UNARY_KIND(Not)
NPU_BINARY_KIND(Equal)
NPU_BINARY_KIND(Less)
NPU_UNARY_KIND(Cast)
NPU_BINARY_KIND(And)
NPU_BINARY_KIND(GreaterOrEqual)

// `bias_equation` is stored even without a bias.
struct Einsum {
  std::vector<TensorIndex> inputs;
  TensorIndex output;
  std::vector<std::string> input_equations;
  std::string output_equation;
  std::optional<TensorIndex> bias_opt;
  std::string bias_equation;
  NPU_RECORD(Einsum, inputs, output, input_equations, output_equation, bias_opt, bias_equation)
};

NPU_UNARY_KIND(Sin)
NPU_UNARY_KIND(Cos)

struct InstanceNormalization {
  TensorIndex input;
  TensorIndex scale;
  TensorIndex bias;
  TensorIndex output;
  float epsilon = 0;
  NPU_RECORD(InstanceNormalization, input, scale, bias, output, epsilon)
};

struct ScatterElements {
  TensorIndex input;
  TensorIndex indices;
  TensorIndex updates;
  TensorIndex output;
  std::uint64_t axis = 0;
  ReductionType reduction_type = ReductionType::None;
  NPU_RECORD(ScatterElements, input, indices, updates, output, axis, reduction_type)
};

NPU_UNARY_KIND(Tanh)

struct Where {
  TensorIndex condition;
  TensorIndex lhs;
  TensorIndex rhs;
  TensorIndex output;
  NPU_RECORD(Where, condition, lhs, rhs, output)
};

// `roi` holds the starts, then the ends, of the region of interest.
struct Resize {
  TensorIndex input;
  std::vector<float> roi;
  std::vector<float> scales;
  TensorIndex output;
  CoordinateTransformationMode coordinate_transformation_mode =
      CoordinateTransformationMode::HalfPixel;
  float cubic_coeff_a = 0;
  bool exclude_outside = false;
  float extrapolation_value = 0;
  ResizeMode mode = ResizeMode::Nearest;
  NearestMode nearest_mode = NearestMode::RoundPreferFloor;
  NPU_RECORD(Resize, input, roi, scales, output, coordinate_transformation_mode, cubic_coeff_a,
             exclude_outside, extrapolation_value, mode, nearest_mode)
};

// Convolutions over any number of spatial axes; `bias` is always present.
struct Conv {
  TensorIndex input;
  TensorIndex filter;
  TensorIndex bias;
  TensorIndex output;
  std::vector<GeneralPadding> general_padding;
  std::vector<std::uint64_t> general_stride;
  std::vector<std::uint64_t> general_dilation;
  Clipping clipping;
  std::uint64_t groups = 0;
  NPU_RECORD(Conv, input, filter, bias, output, general_padding, general_stride, general_dilation,
             clipping, groups)
};
struct ConvTranspose {
  TensorIndex input;
  TensorIndex filter;
  TensorIndex bias;
  TensorIndex output;
  std::vector<GeneralPadding> general_padding;
  std::vector<std::uint64_t> general_stride;
  std::vector<std::uint64_t> general_dilation;
  Clipping clipping;
  std::uint64_t groups = 0;
  NPU_RECORD(ConvTranspose, input, filter, bias, output, general_padding, general_stride,
             general_dilation, clipping, groups)
};

// `code` names the tensor holding the code; it counts among the inputs.
struct TestDynamicCode {
  TensorIndex input;
  TensorIndex code;
  std::uint64_t degree = 0;
  std::uint32_t target_address = 0;
  TensorIndex output;
  NPU_RECORD(TestDynamicCode, input, code, degree, target_address, output)
};

struct SpaceToDepth {
  TensorIndex input;
  TensorIndex output;
  DepthToSpaceMode mode = DepthToSpaceMode::ColumnRowDepth;
  NPU_RECORD(SpaceToDepth, input, output, mode)
};

NPU_UNARY_KIND(Exp)
NPU_UNARY_KIND(Log)
NPU_UNARY_KIND(Erf)

struct Elu {
  TensorIndex input;
  TensorIndex output;
  float alpha = 0;
  NPU_RECORD(Elu, input, output, alpha)
};

NPU_UNARY_KIND(Sqrt)

struct PermuteChannel {
  TensorIndex input;
  TensorIndex output;
  std::vector<std::uint64_t> shape;
  std::vector<std::uint64_t> permutation;
  NPU_RECORD(PermuteChannel, input, output, shape, permutation)
};

// One axis label per axis of each operand, and per axis whether the operand
// is broadcast along it.
struct LowLevelEinsum {
  TensorIndex input;
  TensorIndex filter;
  TensorIndex output;
  std::vector<std::string> input_equation;
  std::vector<std::string> filter_equation;
  std::vector<std::string> output_equation;
  std::vector<EinsumBroadcast> input_broadcast;
  std::vector<EinsumBroadcast> filter_broadcast;
  std::vector<EinsumBroadcast> output_broadcast;
  NPU_RECORD(LowLevelEinsum, input, filter, output, input_equation, filter_equation,
             output_equation, input_broadcast, filter_broadcast, output_broadcast)
};

struct LowLevelTrim {
  TensorIndex input;
  TensorIndex output;
  AxisTag axis;
  std::uint64_t valid_size = 0;
  float mask_value = 0;
  NPU_RECORD(LowLevelTrim, input, output, axis, valid_size, mask_value)
};

// The pieces of a decomposed softmax.
struct GetSumOfExps {
  TensorIndex input;
  TensorIndex input_max;
  TensorIndex output;
  float beta = 0;
  std::vector<std::uint64_t> target_axis_indices;
  NPU_RECORD(GetSumOfExps, input, input_max, output, beta, target_axis_indices)
};
struct NormalizeExps {
  TensorIndex input;
  TensorIndex input_max;
  TensorIndex sum_of_exps;
  TensorIndex output;
  float beta = 0;
  std::vector<std::uint64_t> target_axis_indices;
  NPU_RECORD(NormalizeExps, input, input_max, sum_of_exps, output, beta, target_axis_indices)
};
struct LowLevelMax {
  TensorIndex input;
  TensorIndex output;
  std::vector<std::uint64_t> target_axis_indices;
  NPU_RECORD(LowLevelMax, input, output, target_axis_indices)
};

NPU_UNARY_KIND(Unpack)
NPU_UNARY_KIND(LowLevelLower)

struct LowLevelUnlower {
  TensorIndex input;
  TensorIndex output;
  std::vector<std::uint64_t> offset;
  NPU_RECORD(LowLevelUnlower, input, output, offset)
};

struct TensorDmaGather {
  TensorIndex input;
  TensorIndex indices;
  TensorIndex output;
  std::uint64_t axis = 0;
  NPU_RECORD(TensorDmaGather, input, indices, output, axis)
};

NPU_UNARY_KIND(Silu)

struct BatchNormalization {
  TensorIndex input;
  TensorIndex scale;
  TensorIndex bias;
  TensorIndex mean;
  TensorIndex var;
  TensorIndex output;
  float epsilon = 0;
  NPU_RECORD(BatchNormalization, input, scale, bias, mean, var, output, epsilon)
};

NPU_UNARY_KIND(TensorDmaIdentityUsingSramAndScratchPad)

// `axis` is one raw byte; every value is taken as stored.
struct Coalesce {
  std::vector<TensorIndex> inputs;
  TensorIndex output;
  std::vector<std::uint64_t> offset;
  std::uint8_t axis = 0;
  NPU_RECORD(Coalesce, inputs, output, offset, axis)
};

NPU_UNARY_KIND(Abs)
NPU_UNARY_KIND(AlignedRepartition)

// Each slice entry is an axis and the two numbers that slice it.
struct LowLevelTranspose2 {
  TensorIndex input;
  TensorIndex output;
  std::vector<std::pair<AxisTag, std::pair<std::uint64_t, std::uint64_t>>> input_slice;
  std::vector<std::pair<AxisTag, std::pair<std::uint64_t, std::uint64_t>>> output_slice;
  std::vector<AxisTag> broadcast_axes;
  NPU_RECORD(LowLevelTranspose2, input, output, input_slice, output_slice, broadcast_axes)
};

struct LowLevelLayerNormalization {
  TensorIndex input;
  TensorIndex scale;
  TensorIndex bias;
  TensorIndex output;
  OriginalShape original_shape;
  // The first reduced axis, counted in `original_shape`.
  std::uint64_t original_reduce_start_axis = 0;
  float epsilon = 0;
  NPU_RECORD(LowLevelLayerNormalization, input, scale, bias, output, original_shape,
             original_reduce_start_axis, epsilon)
};

// Binary-coded quantized convolution; `paddings` are unnamed (before, after)
// pairs, one per spatial axis.
struct BcqConv {
  TensorIndex input;
  TensorIndex binary_weight;
  TensorIndex weight;
  TensorIndex bias;
  TensorIndex output;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> paddings;
  std::vector<std::uint64_t> strides;
  std::vector<std::uint64_t> dilations;
  Clipping clipping;
  std::uint64_t groups = 0;
  NPU_RECORD(BcqConv, input, binary_weight, weight, bias, output, paddings, strides, dilations,
             clipping, groups)
};

struct LowLevelSoftmax2 {
  TensorIndex input;
  TensorIndex output;
  OriginalShape original_shape;
  // The reduced axis, counted in `original_shape`.
  std::uint64_t original_reduce_axis = 0;
  float beta = 0;
  NPU_RECORD(LowLevelSoftmax2, input, output, original_shape, original_reduce_axis, beta)
};

struct Bf16Activation {
  TensorIndex input;
  TensorIndex output;
  ActivationFunction activation_function = ActivationFunction::Gelu;
  NPU_RECORD(Bf16Activation, input, output, activation_function)
};
struct LowLevelBf16Activation {
  TensorIndex input;
  TensorIndex output;
  ActivationFunction activation_function = ActivationFunction::Gelu;
  NPU_RECORD(LowLevelBf16Activation, input, output, activation_function)
};

struct BcqLinear {
  TensorIndex input;
  TensorIndex binary_weight;
  TensorIndex weight;
  TensorIndex bias;
  TensorIndex output;
  NPU_RECORD(BcqLinear, input, binary_weight, weight, bias, output)
};

NPU_UNARY_KIND(View)

#undef NPU_UNARY_KIND
#undef NPU_BINARY_KIND
#undef NPU_REDUCE_KIND

}  // namespace npu::ir::op
