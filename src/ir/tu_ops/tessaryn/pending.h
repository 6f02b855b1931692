#pragma once
// Stand-ins for records declared elsewhere and not yet merged: the execution
// context records of the executables, the quantization triple of the element
// types, and the axis and padding entries of the commit unit. Each keeps the
// stored form its owner gives it; this file goes when the owners' headers land.

#include <cstdint>
#include <variant>
#include <vector>

#include "ir_common/axis/axis_desc.h"
#include "ir_common/element_type.h"
#include "utils/core/record.h"

namespace npu {

struct TileAxisSize {
  std::uint64_t index = 0;
  std::uint64_t size = 0;
  NPU_RECORD(TileAxisSize, index, size)
};

struct PaddingInfo {
  std::uint64_t left = 0;
  std::uint64_t right = 0;
  NPU_RECORD(PaddingInfo, left, right)
};

struct OptionElementTypesNone {
  NPU_RECORD_NAMED(OptionElementTypesNone, "None")
};
struct OptionElementTypesSome {
  std::vector<ElementType> inner;
  NPU_TUPLE_NAMED(OptionElementTypesSome, "Some", inner)
};
struct OptionElementTypes {
  using None = OptionElementTypesNone;
  using Some = OptionElementTypesSome;
  std::variant<None, Some> value;
  NPU_TRANSPARENT(OptionElementTypes, value)
};

struct OptionQuantizationParametersNone {
  NPU_RECORD_NAMED(OptionQuantizationParametersNone, "None")
};
struct OptionQuantizationParametersSome {
  ElementType input_element_type;
  OptionElementTypes filter_element_type;
  ElementType output_element_type;
  NPU_RECORD_NAMED(OptionQuantizationParametersSome, "Some", input_element_type,
                   filter_element_type, output_element_type)
};
struct OptionQuantizationParameters {
  using None = OptionQuantizationParametersNone;
  using Some = OptionQuantizationParametersSome;
  std::variant<None, Some> value;
  NPU_TRANSPARENT(OptionQuantizationParameters, value)
};

}  // namespace npu

namespace npu::ir {

struct ExecutionContextMain {
  bool dual_channel = false;
  NPU_RECORD_NAMED(ExecutionContextMain, "Main", dual_channel)
};
struct ExecutionContextSub {
  NPU_RECORD_NAMED(ExecutionContextSub, "Sub")
};
struct ExecutionContext {
  using Main = ExecutionContextMain;
  using Sub = ExecutionContextSub;
  std::variant<Main, Sub> value;
  NPU_TRANSPARENT(ExecutionContext, value)
};

struct ExecutionContextIdRandom {
  NPU_RECORD_NAMED(ExecutionContextIdRandom, "Random")
};
struct ExecutionContextIdId {
  std::uint64_t inner = 0;
  NPU_TUPLE_NAMED(ExecutionContextIdId, "Id", inner)
};
struct ExecutionContextId {
  using Random = ExecutionContextIdRandom;
  using Id = ExecutionContextIdId;
  std::variant<Random, Id> value;
  NPU_TRANSPARENT(ExecutionContextId, value)
};

}  // namespace npu::ir

namespace npu::ir::tu_ops::tessaryn {

struct AxisInfoLeaf {
  AxisTagSize axis_tag_size;
  std::uint64_t origin = 0;
  NPU_RECORD_NAMED(AxisInfoLeaf, "Leaf", axis_tag_size, origin)
};
struct AxisInfoMerged {
  std::uint64_t outer = 0;
  std::uint64_t inner = 0;
  AxisTagSize axis_tag_size;
  NPU_RECORD_NAMED(AxisInfoMerged, "Merged", outer, inner, axis_tag_size)
};
struct AxisInfo {
  using Leaf = AxisInfoLeaf;
  using Merged = AxisInfoMerged;
  std::variant<Leaf, Merged> value;
  NPU_TRANSPARENT(AxisInfo, value)
};

}  // namespace npu::ir::tu_ops::tessaryn
