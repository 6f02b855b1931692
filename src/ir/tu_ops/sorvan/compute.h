#pragma once
// The compute and write-back blocks of the first-generation tensor unit: the
// feed buffer, the tensor-register-file sequencer and the dot-product engine
// (together the operation unit), the global adder tree, the transpose engine
// and the commit unit.

#include <cstdint>
#include <variant>
#include <vector>

#include "ir/tu_ops/sequencer.h"
#include "ir/tu_ops/tessaryn/feed_buffer.h"
#include "ir_common/axis/padding.h"
#include "ir_common/element_type.h"
#include "ir_common/shape/buffer_shape.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir::tu_ops::sorvan {

// ---- operation unit ---------------------------------------------------------------

// Holds the fetched rows in front of the dot-product engine: initial
// operations, a sliding window and tilings.
struct FeedBuffer {
  BufferShape input_shape;
  ElementType element_type;
  std::vector<tessaryn::InitialOperation> operations;
  tessaryn::Sliding sliding;
  std::vector<std::uint64_t> tilings;
  NPU_RECORD(FeedBuffer, input_shape, element_type, operations, sliding, tilings)
};
NPU_RECORD_FORMS(FeedBuffer)

// Reads the filter operand from the tensor register file.
struct TensorRegisterFileSequencer {
  Sequencer sequencer;
  std::uint64_t mac_rows = 0;
  NPU_RECORD(TensorRegisterFileSequencer, sequencer, mac_rows)
};
NPU_RECORD_FORMS(TensorRegisterFileSequencer)

// The reduction over the leading axes: none, a sum over the listed axes, or a
// maximum.
struct HeadContractionModeNone {
  NPU_RECORD_NAMED(HeadContractionModeNone, "None")
};
struct HeadContractionModeAdd {
  std::vector<std::uint64_t> axes;
  NPU_RECORD_NAMED(HeadContractionModeAdd, "Add", axes)
};
struct HeadContractionModeMax {
  NPU_RECORD_NAMED(HeadContractionModeMax, "Max")
};
struct HeadContractionMode {
  using None = HeadContractionModeNone;
  using Add = HeadContractionModeAdd;
  using Max = HeadContractionModeMax;
  std::variant<None, Add, Max> value;
  NPU_TRANSPARENT(HeadContractionMode, value)
};

// The reduction over the trailing axes: none, or a sum or maximum over the
// innermost `num_axes` axes.
struct TailContractionModeNone {
  NPU_RECORD_NAMED(TailContractionModeNone, "None")
};
struct TailContractionModeAdd {
  std::uint64_t num_axes = 0;
  NPU_RECORD_NAMED(TailContractionModeAdd, "Add", num_axes)
};
struct TailContractionModeMax {
  std::uint64_t num_axes = 0;
  NPU_RECORD_NAMED(TailContractionModeMax, "Max", num_axes)
};
struct TailContractionMode {
  using None = TailContractionModeNone;
  using Add = TailContractionModeAdd;
  using Max = TailContractionModeMax;
  std::variant<None, Add, Max> value;
  NPU_TRANSPARENT(TailContractionMode, value)
};

// The multiply-accumulate stage.
struct DotProductEngine {
  BufferShape input_shape;
  ElementType input_element_type;
  ElementType filter_element_type;
  HeadContractionMode head_contraction_mode;
  TailContractionMode tail_contraction_mode;
  std::uint64_t mac_rows = 0;
  NPU_RECORD(DotProductEngine, input_shape, input_element_type, filter_element_type,
             head_contraction_mode, tail_contraction_mode, mac_rows)
};
NPU_RECORD_FORMS(DotProductEngine)

struct OperationUnit {
  FeedBuffer feed_buffer;
  TensorRegisterFileSequencer tensor_register_file_sequencer;
  DotProductEngine dot_product_engine;
  NPU_RECORD(OperationUnit, feed_buffer, tensor_register_file_sequencer, dot_product_engine)
};
NPU_RECORD_FORMS(OperationUnit)

// ---- reduction across slices and transposition ------------------------------------

enum class ContractionMode { Add, Max };
NPU_ENUM(ContractionMode, Add, Max)

struct GlobalAdderTree {
  BufferShape input_shape;
  ElementType element_type;
  ContractionMode contraction_mode = ContractionMode::Add;
  std::uint64_t num_contraction_axes = 0;
  std::vector<std::uint64_t> promoted_axes;
  NPU_RECORD(GlobalAdderTree, input_shape, element_type, contraction_mode, num_contraction_axes,
             promoted_axes)
};
NPU_RECORD_FORMS(GlobalAdderTree)

struct TransposeEngine {
  bool enabled = false;
  BufferShape input_shape;
  BufferShape output_shape;
  ElementType element_type;
  NPU_RECORD(TransposeEngine, enabled, input_shape, output_shape, element_type)
};
NPU_RECORD_FORMS(TransposeEngine)

// ---- write-back ------------------------------------------------------------------------

// An axis of the committed output: a single axis, or one merged from an outer
// and an inner part.
struct AxisInfoLeaf {
  NPU_RECORD_NAMED(AxisInfoLeaf, "Leaf")
};
struct AxisInfoMerged {
  std::uint64_t outer = 0;
  std::uint64_t inner = 0;
  NPU_RECORD_NAMED(AxisInfoMerged, "Merged", outer, inner)
};
struct AxisInfo {
  using Leaf = AxisInfoLeaf;
  using Merged = AxisInfoMerged;
  std::variant<Leaf, Merged> value;
  NPU_TRANSPARENT(AxisInfo, value)
};

// Writes the result back to memory. The two maps are plain lists, in stored
// order, repeated entries kept.
struct CommitUnit {
  BufferShape input_shape;
  ElementType element_type;
  std::uint64_t output_tail_shape_alignment = 0;
  std::vector<std::uint64_t> axis_order;
  std::vector<PaddingInfo> padding_info_map;
  std::vector<AxisInfo> axis_info_map;
  NPU_RECORD(CommitUnit, input_shape, element_type, output_tail_shape_alignment, axis_order,
             padding_info_map, axis_info_map)
};
NPU_RECORD_FORMS(CommitUnit)

}  // namespace npu::ir::tu_ops::sorvan
