#pragma once
// Tensor kernels: one operator's computation described as reads of its inputs
// (padding, sliding windows, strides and tiles of tagged axes), an optional
// reduction over tagged axes, an optional vector-ops program applied element
// by element, and the write of the result. A tactic kernel is a kernel with
// the kind of tactic that produced it.

#include <cstdint>
#include <optional>
#include <vector>

#include "ir/vector_ops/vector_ops.h"
#include "ir_common/axis/axis_tag.h"
#include "ir_common/axis/padding.h"
#include "ir_common/element_type.h"
#include "ir_common/tensor/tensor_descriptor.h"
#include "utils/core/record.h"

namespace npu::ir::tensor_kernel {

namespace read {

// Elements added at the two ends of a tagged axis (not the window padding of
// the pooling and convolution kinds).
struct Padding {
  AxisTag axis;
  std::uint64_t left = 0;
  std::uint64_t right = 0;
  PadValue value = PadValue::Zero;
  NPU_RECORD(Padding, axis, left, right, value)
};

struct Slide {
  AxisTag axis;
  std::uint64_t window = 0;
  NPU_RECORD(Slide, axis, window)
};

struct Stride {
  AxisTag axis;
  std::uint64_t step = 0;
  NPU_RECORD(Stride, axis, step)
};

struct Tile {
  AxisTag axis;
  std::uint64_t size = 0;
  NPU_RECORD(Tile, axis, size)
};

// How one kernel input is read.
struct Read {
  TensorDescriptor input;
  std::vector<Padding> paddings;
  std::vector<Slide> slides;
  std::vector<Stride> strides;
  std::vector<Tile> tiles;
  NPU_RECORD(Read, input, paddings, slides, strides, tiles)
};

}  // namespace read

enum class ReduceMode : std::uint32_t { Add, Max, Mul };
NPU_ENUM(ReduceMode, Add, Max, Mul)

// A reduction of tagged axes.
struct Reduce {
  TensorDescriptor input;
  std::vector<AxisTag> axes;
  ReduceMode mode = ReduceMode::Add;
  NPU_RECORD(Reduce, input, axes, mode)
};

// The contraction step of a kernel; stored as its `Reduce` alone.
struct EinOps {
  Reduce reduce;
  NPU_RECORD(EinOps, reduce)
};

struct Write {
  TensorDescriptor input;
  TensorDescriptor output;
  NPU_RECORD(Write, input, output)
};

struct TensorKernel {
  std::vector<read::Read> reads;
  std::optional<EinOps> ein_ops;
  std::optional<::npu::ir::vector_ops::VectorOps> vector_ops;
  Write write;
  NPU_RECORD(TensorKernel, reads, ein_ops, vector_ops, write)
};

enum class TacticKernelKind : std::uint32_t { EinsumByDpe, ReduceByVe, Binary, Elementwise };
NPU_ENUM(TacticKernelKind, EinsumByDpe, ReduceByVe, Binary, Elementwise)

struct TacticKernel {
  TensorKernel inner;
  TacticKernelKind kind = TacticKernelKind::EinsumByDpe;
  NPU_RECORD(TacticKernel, inner, kind)
};

}  // namespace npu::ir::tensor_kernel
