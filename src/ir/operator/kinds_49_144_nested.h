#pragma once
// The operator kinds of variant index 49 to 144 that carry a program, a
// tensor-unit command, a nested graph or a whole nested operator kind: one
// record each, in namespace `npu::ir::op`, named after the kind, fields in
// stored order.
//
// `TessarynCommandSpec` wraps one operator option and `SubGraph` a graph of
// operators, so both name `OperatorOption` and `Operator` by declaration only;
// the wrapped option lives in a `Box` of its own. Reading bounds how deeply
// such kinds nest (the stored form's depth limit).

#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "ir/aten/aten_operator.h"
#include "ir/contraction/contraction.h"
#include "ir/operator/command_outputs.h"
#include "ir/operator/operator_fwd.h"
#include "ir/operator/option_fields.h"
#include "ir/operator/subgraph.h"
#include "ir/pass_ops/alu_ops.h"
#include "ir/pass_ops/pass_ops.h"
#include "ir/tensor_kernel/tensor_kernel.h"
#include "ir/tu_ops/sorvan/command.h"
#include "ir/tu_ops/tessaryn/command.h"
#include "ir/tu_ops/tessaryn/composition.h"
#include "ir/vector_ops/vector_ops.h"
#include "ir_common/axis/axis_tag.h"
#include "ir_common/shape/tagged_shape.h"
#include "ir_common/tensor/tensor_index.h"
#include "ir_primitive/primitive_operator.h"
#include "utils/core/box.h"
#include "utils/core/record.h"

namespace npu::ir::op {

// A pass-operation program run on the vector engine. The second member of a
// `scratchpads` entry is a scratch tensor (one of the inputs); the first is a
// number kept with it.
struct LowLevelPassOps {
  std::vector<TensorIndex> inputs;
  TensorIndex output;
  std::vector<std::pair<std::uint64_t, TensorIndex>> scratchpads;
  pass_ops::PassOps ops;
  NPU_RECORD(LowLevelPassOps, inputs, output, scratchpads, ops)
};

struct LowLevelTuOps {
  std::vector<TensorIndex> inputs;
  TensorIndex output;
  std::vector<tu_ops::tessaryn::TensorUnit> inner;
  NPU_RECORD(LowLevelTuOps, inputs, output, inner)
};

// A first-generation tensor-unit command; `trf` is the tensor held in the
// tensor register file, if any.
struct SorvanCommand {
  std::vector<TensorIndex> inputs;
  std::optional<TensorIndex> trf;
  TensorIndex output;
  tu_ops::sorvan::Command inner;
  NPU_RECORD(SorvanCommand, inputs, trf, output, inner)
};

// A second-generation tensor-unit command. The tensors of the fields before
// `outputs`, the shared output's among them, count among its inputs.
struct TessarynCommand {
  std::vector<TensorIndex> sram_inputs;
  std::optional<TensorIndex> trf;
  std::vector<TensorIndex> vrfs;
  std::vector<TensorIndex> lookup_table;
  std::optional<TensorIndex> custom_base;
  std::vector<TensorIndex> custom_snoop_bitmap;
  std::optional<TensorIndex> vacc;
  std::optional<TensorIndex> branch_log;
  std::optional<TensorIndex> vrf_cache_scratchpad;
  std::optional<SharedOutput> shared_output;
  CommandOutputs outputs;
  tu_ops::tessaryn::Command inner;
  NPU_RECORD(TessarynCommand, sram_inputs, trf, vrfs, lookup_table, custom_base,
             custom_snoop_bitmap, vacc, branch_log, vrf_cache_scratchpad, shared_output, outputs,
             inner)
};

// Any operator kind, wrapped with the part of the tensor register file it
// uses when that is fixed. The wrapped kind is stored in full (its variant
// index, then its fields) and may be another `TessarynCommandSpec`.
struct TessarynCommandSpec {
  std::optional<TrfMode> trf_mode;
  Box<OperatorOption> inner;
  NPU_RECORD(TessarynCommandSpec, trf_mode, inner)
};

struct SubGraph {
  std::vector<TensorIndex> inputs;
  std::vector<TensorIndex> outputs;
  ir::SubGraph inner;
  NPU_RECORD(SubGraph, inputs, outputs, inner)
};

// A contraction as the tensor unit performs it, with the element-wise program
// applied after it, if any. Each sliding is an axis and four numbers.
struct LowLevelTuContraction {
  TensorIndex input;
  TensorIndex filter;
  std::optional<TensorIndex> bias_opt;
  TensorIndex output;
  TuContraction inner;
  std::pair<std::uint64_t, std::uint64_t> tail_padding;
  std::vector<std::tuple<AxisTag, std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t>>
      slidings;
  std::optional<ir::vector_ops::VectorOps> vector_ops;
  NPU_RECORD(LowLevelTuContraction, input, filter, bias_opt, output, inner, tail_padding, slidings,
             vector_ops)
};

struct Primitive {
  std::vector<TensorIndex> inputs;
  TensorIndex output;
  prim::PrimitiveOperator inner;
  NPU_RECORD(Primitive, inputs, output, inner)
};

struct Aten {
  std::vector<TensorIndex> inputs;
  std::vector<TensorIndex> outputs;
  aten::AtenOperator inner;
  NPU_RECORD(Aten, inputs, outputs, inner)
};

struct TensorKernel {
  std::vector<TensorIndex> inputs;
  TensorIndex output;
  tensor_kernel::TensorKernel inner;
  NPU_RECORD(TensorKernel, inputs, output, inner)
};

struct TacticKernel {
  std::vector<TensorIndex> inputs;
  TensorIndex output;
  tensor_kernel::TacticKernel inner;
  NPU_RECORD(TacticKernel, inputs, output, inner)
};

struct LowLevelReduceOp {
  std::vector<TensorIndex> inputs;
  TensorIndex output;
  vector_ops::VectorOps inner;
  OriginalShape original_shape;
  NPU_RECORD(LowLevelReduceOp, inputs, output, inner, original_shape)
};

struct LowLevelVectorOps {
  std::vector<TensorIndex> inputs;
  TensorIndex output;
  vector_ops::VectorOps inner;
  NPU_RECORD(LowLevelVectorOps, inputs, output, inner)
};

// A binary operation with element-wise statements applied to each operand
// before it and to the result after it.
struct LowLevelBinaryOp {
  TensorIndex lhs;
  TensorIndex rhs;
  TensorIndex output;
  std::vector<vector_ops::Instruction> lhs_pre_process;
  std::vector<vector_ops::Instruction> rhs_pre_process;
  pass_ops::BinOp bin_op{};
  std::vector<vector_ops::Instruction> post_process;
  NPU_RECORD(LowLevelBinaryOp, lhs, rhs, output, lhs_pre_process, rhs_pre_process, bin_op,
             post_process)
};

struct HaloExchange {
  TensorIndex input;
  TensorIndex output;
  LoweredSlide lowered_slide;
  // The size of the axis before lowering.
  std::uint64_t original_axis_size = 0;
  NPU_RECORD(HaloExchange, input, output, lowered_slide, original_axis_size)
};

}  // namespace npu::ir::op
