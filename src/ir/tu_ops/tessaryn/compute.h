#pragma once
// The compute and write-back blocks of a tensor unit behind the operand fetch:
// the dot-product engine, the global adder tree, the local vector reduce tree,
// cast compaction, the transpose engine and the commit unit. Values the blocks
// derive from these fields (output shapes, the commit element type) are not
// held here.

#include <array>
#include <cstdint>
#include <tuple>
#include <variant>
#include <vector>

#include "ir/graph/execution_context.h"
#include "ir/tu_ops/tessaryn/axis_info.h"
#include "ir_common/axis/axis_tag.h"
#include "ir_common/axis/padding.h"
#include "ir_common/element_type.h"
#include "ir_common/shape/buffer_shape.h"
#include "ir_common/shape/tagged_shape.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir::tu_ops::tessaryn {

// The alternatives of an enum with data are records named `EnumVariant`,
// reached as `Enum::Variant` and printed by the variant's name.

// ---- dot-product engine -------------------------------------------------------

// Contraction over the leading axes.
struct HeadContractionModeNone {
  NPU_RECORD_NAMED(HeadContractionModeNone, "None")
};
struct HeadContractionModeContractionByAdd {
  std::vector<std::uint64_t> axes;
  NPU_RECORD_NAMED(HeadContractionModeContractionByAdd, "ContractionByAdd", axes)
};
struct HeadContractionModeContractionByMax {
  NPU_RECORD_NAMED(HeadContractionModeContractionByMax, "ContractionByMax")
};
struct HeadContractionMode {
  using None = HeadContractionModeNone;
  using ContractionByAdd = HeadContractionModeContractionByAdd;
  using ContractionByMax = HeadContractionModeContractionByMax;
  std::variant<None, ContractionByAdd, ContractionByMax> value;
  NPU_TRANSPARENT(HeadContractionMode, value)
};

// Contraction over the trailing `num_axes` axes.
struct TailContractionModeNone {
  NPU_RECORD_NAMED(TailContractionModeNone, "None")
};
struct TailContractionModeContractionByAdd {
  std::uint64_t num_axes = 0;
  NPU_RECORD_NAMED(TailContractionModeContractionByAdd, "ContractionByAdd", num_axes)
};
struct TailContractionModeContractionByMax {
  std::uint64_t num_axes = 0;
  NPU_RECORD_NAMED(TailContractionModeContractionByMax, "ContractionByMax", num_axes)
};
struct TailContractionMode {
  using None = TailContractionModeNone;
  using ContractionByAdd = TailContractionModeContractionByAdd;
  using ContractionByMax = TailContractionModeContractionByMax;
  std::variant<None, ContractionByAdd, ContractionByMax> value;
  NPU_TRANSPARENT(TailContractionMode, value)
};

enum class AccMajorMode { RowMajor, ColMajor };
NPU_ENUM(AccMajorMode, RowMajor, ColMajor)

struct DotProductEngine {
  BufferShape input_shape;
  ElementType input_element_type;
  ElementType filter_element_type;
  HeadContractionMode head_contraction_mode;
  TailContractionMode tail_contraction_mode;
  std::uint64_t mac_rows = 0;
  AccMajorMode acc_major_mode = AccMajorMode::RowMajor;
  NPU_RECORD(DotProductEngine, input_shape, input_element_type, filter_element_type,
             head_contraction_mode, tail_contraction_mode, mac_rows, acc_major_mode)
};
NPU_RECORD_FORMS(DotProductEngine)

// ---- global adder tree ----------------------------------------------------------

enum class GatContractionMode { GatAdd, GatMax, GatMin, GatMul, GatAddSat };
NPU_ENUM(GatContractionMode, GatAdd, GatMax, GatMin, GatMul, GatAddSat)

// How promoted axes are broadcast.
struct GatPromotionInfoNone {
  NPU_RECORD_NAMED(GatPromotionInfoNone, "None")
};
struct GatPromotionInfoPartialBroadcast {
  std::vector<std::uint64_t> destinations;
  NPU_RECORD_NAMED(GatPromotionInfoPartialBroadcast, "PartialBroadcast", destinations)
};
struct GatPromotionInfo {
  using None = GatPromotionInfoNone;
  using PartialBroadcast = GatPromotionInfoPartialBroadcast;
  std::variant<None, PartialBroadcast> value;
  NPU_TRANSPARENT(GatPromotionInfo, value)
};

// Where the valid count of the output comes from.
struct GatValidCountNone {
  NPU_RECORD_NAMED(GatValidCountNone, "None")
};
struct GatValidCountOriginalShape {
  TaggedShape shape;
  NPU_RECORD_NAMED(GatValidCountOriginalShape, "OriginalShape", shape)
};
struct GatValidCount {
  using None = GatValidCountNone;
  using OriginalShape = GatValidCountOriginalShape;
  std::variant<None, OriginalShape> value;
  NPU_TRANSPARENT(GatValidCount, value)
};

struct GlobalAdderTree {
  BufferShape input_shape;
  ElementType element_type;
  GatContractionMode contraction_mode = GatContractionMode::GatAdd;
  std::uint64_t num_contraction_axes = 0;
  std::vector<std::uint64_t> promoted_axes;
  // For each listed axis the padding before and after it, in list order.
  std::vector<std::tuple<AxisTag, std::uint64_t, std::uint64_t>> output_padding;
  GatPromotionInfo promotion_info;
  GatValidCount valid_count;
  ExecutionContext context;
  ExecutionContextId context_id;
  NPU_RECORD(GlobalAdderTree, input_shape, element_type, contraction_mode, num_contraction_axes,
             promoted_axes, output_padding, promotion_info, valid_count, context, context_id)
};
NPU_RECORD_FORMS(GlobalAdderTree)

// ---- local vector reduce tree -----------------------------------------------------

enum class LvContractionMode { LvAdd, LvAddSat, LvMax, LvMin };
NPU_ENUM(LvContractionMode, LvAdd, LvAddSat, LvMax, LvMin)

struct LocalVectorReduceTree {
  BufferShape input_shape;
  // The shape before reduction.
  TaggedShape original_shape;
  ElementType element_type;
  LvContractionMode contraction_mode = LvContractionMode::LvAdd;
  ExecutionContext context;
  ExecutionContextId context_id;
  NPU_RECORD(LocalVectorReduceTree, input_shape, original_shape, element_type, contraction_mode,
             context, context_id)
};
NPU_RECORD_FORMS(LocalVectorReduceTree)

// ---- cast compaction -------------------------------------------------------------

// Casts to `output_element_type` and packs `compaction_count` elements together.
struct CastCompaction {
  BufferShape input_shape;
  ElementType output_element_type;
  std::uint64_t compaction_count = 0;
  ExecutionContextId context_id;
  NPU_RECORD(CastCompaction, input_shape, output_element_type, compaction_count, context_id)
};
NPU_RECORD_FORMS(CastCompaction)

// ---- transpose engine -------------------------------------------------------------

struct TransposeOptionTransposeNone {
  NPU_RECORD_NAMED(TransposeOptionTransposeNone, "TransposeNone")
};
struct TransposeOptionSwapLastAxes {
  std::uint64_t num_target_axes = 0;
  NPU_RECORD_NAMED(TransposeOptionSwapLastAxes, "SwapLastAxes", num_target_axes)
};
struct TransposeOptionSwapFragmentedLastAxes {
  std::uint64_t num_target_axes = 0;
  std::uint64_t num_fragment_outer_axes = 0;
  NPU_RECORD_NAMED(TransposeOptionSwapFragmentedLastAxes, "SwapFragmentedLastAxes", num_target_axes,
                   num_fragment_outer_axes)
};
struct TransposeOption {
  using TransposeNone = TransposeOptionTransposeNone;
  using SwapLastAxes = TransposeOptionSwapLastAxes;
  using SwapFragmentedLastAxes = TransposeOptionSwapFragmentedLastAxes;
  std::variant<TransposeNone, SwapLastAxes, SwapFragmentedLastAxes> value;
  NPU_TRANSPARENT(TransposeOption, value)
};

struct TransposeEngine {
  TransposeOption option;
  BufferShape input_shape;
  BufferShape output_shape;
  ElementType element_type;
  ExecutionContext context;
  ExecutionContextId context_id;
  NPU_RECORD(TransposeEngine, option, input_shape, output_shape, element_type, context, context_id)
};
NPU_RECORD_FORMS(TransposeEngine)

// ---- commit unit ------------------------------------------------------------------

enum class CommitConversion { NoCommitConversion, CommitF32ToBf16, CommitF32ToBf16Relu };
NPU_ENUM(CommitConversion, NoCommitConversion, CommitF32ToBf16, CommitF32ToBf16Relu)

// The SRAM slices written, one bit each: exactly eight words, no count.
struct SliceBitmap {
  std::array<std::uint32_t, 8> bitmap{};
  NPU_TUPLE(SliceBitmap, bitmap)
};

struct CommitUnit {
  BufferShape input_shape;
  ElementType input_element_type;
  CommitConversion conversion = CommitConversion::NoCommitConversion;
  std::uint64_t valid_count = 0;
  std::uint64_t num_in_slice_axes = 0;
  std::vector<std::uint64_t> axis_order;
  // Plain lists despite their names: stored order, repeats kept.
  std::vector<PaddingInfo> padding_info_map;
  std::vector<AxisInfo> axis_info_map;
  std::uint64_t output_tail_shape_alignment = 0;
  ExecutionContext execution_context;
  SliceBitmap slice_bitmap;
  NPU_RECORD(CommitUnit, input_shape, input_element_type, conversion, valid_count,
             num_in_slice_axes, axis_order, padding_info_map, axis_info_map,
             output_tail_shape_alignment, execution_context, slice_bitmap)
};
NPU_RECORD_FORMS(CommitUnit)

}  // namespace npu::ir::tu_ops::tessaryn
