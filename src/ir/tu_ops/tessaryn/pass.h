#pragma once
// One pass of data through the vector engine: where its left-hand input
// comes from, the optional branch log, cache and output buffers, the ordered
// ALU nodes with their operations and branches, and how branch ids are
// generated and augmented.
//
// A branch of a node is valid for some branch ids and names its right-hand
// operand: a constant, the cache, or a load from the vector register file,
// the vector accumulator or the branch log.

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "ir/pass_ops/alu_ops.h"
#include "ir/pass_ops/branch_decl.h"
#include "ir/pass_ops/pass_op.h"
#include "ir/tu_ops/tessaryn/branch_decls.h"
#include "ir/tu_ops/tessaryn/common.h"
#include "ir_common/axis/axis_desc.h"
#include "ir_common/element_type.h"
#include "ir_common/shape/buffer_shape.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir::tu_ops::tessaryn {

// A row of the vector accumulator, as the pass calculator keys its inputs.
struct VaccId {
  std::uint64_t value = 0;
  NPU_TUPLE(VaccId, value)
};

// ---- the left-hand input ---------------------------------------------------------------

struct SramLhs {
  BufferShape shape;
  NPU_RECORD(SramLhs, shape)
};
NPU_RECORD_FORMS(SramLhs)
struct VaccLhs {
  bool multi_row = false;
  BufferShape shape;
  NPU_RECORD(VaccLhs, multi_row, shape)
};
NPU_RECORD_FORMS(VaccLhs)
struct VeLhsInput {
  std::variant<SramLhs, VaccLhs> value;
  NPU_TRANSPARENT(VeLhsInput, value)
};

// ---- the right-hand operand of a branch -------------------------------------------------

struct VeRhsConst {
  pass_ops::PoValue v;
  NPU_RECORD_NAMED(VeRhsConst, "Const", v)
};
struct VeRhsCached {
  std::optional<std::uint64_t> write_cache_filter;
  NPU_RECORD_NAMED(VeRhsCached, "Cached", write_cache_filter)
};
struct VeRhsLoad {
  RhsId id;
  std::optional<BufferShape> reshape_as;
  std::vector<Tile> tiles;
  std::vector<Slice> slices;
  std::optional<std::uint64_t> stride;
  NPU_RECORD_NAMED(VeRhsLoad, "Load", id, reshape_as, tiles, slices, stride)
};
NPU_RECORD_FORMS(VeRhsLoad)
struct VeRhs {
  using Const = VeRhsConst;
  using Cached = VeRhsCached;
  using Load = VeRhsLoad;
  std::variant<Const, Cached, Load> value;
  NPU_TRANSPARENT(VeRhs, value)
};

// ---- branches and nodes ------------------------------------------------------------------

// The branch ids for which a branch is valid.
struct ValidBranch {
  std::vector<std::uint64_t> ids;
  NPU_RECORD(ValidBranch, ids)
};
struct ValidGroup {
  std::uint64_t id = 0;
  NPU_RECORD(ValidGroup, id)
};
struct ValidBitmap {
  std::uint8_t bitmap = 0;
  NPU_RECORD(ValidBitmap, bitmap)
};
struct ValidAlways {
  NPU_RECORD(ValidAlways)
};
struct ValidBranchIds {
  std::variant<ValidBranch, ValidGroup, ValidBitmap, ValidAlways> value;
  NPU_TRANSPARENT(ValidBranchIds, value)
};

struct VePassBranch {
  std::optional<VeRhs> operand;
  // A constant second operand.
  std::optional<pass_ops::PoValue> operand2;
  ValidBranchIds valid_branch_ids;
  NPU_RECORD(VePassBranch, operand, operand2, valid_branch_ids)
};
NPU_RECORD_FORMS(VePassBranch)

struct VePassNode {
  // The ALU that runs the node.
  std::optional<std::uint64_t> alu_id;
  pass_ops::VePassOp pass_op;
  std::vector<VePassBranch> branches;
  NPU_RECORD(VePassNode, alu_id, pass_op, branches)
};
NPU_RECORD_FORMS(VePassNode)

// ---- branch ids ------------------------------------------------------------------------------

struct GenBranchWithNone {
  NPU_RECORD_NAMED(GenBranchWithNone, "WithNone")
};
struct GenBranchWithLog {
  NPU_RECORD_NAMED(GenBranchWithLog, "WithLog")
};
struct GenBranchWithBranchDecls {
  BranchDecls branch_decls;
  NPU_RECORD_NAMED(GenBranchWithBranchDecls, "WithBranchDecls", branch_decls)
};
// How the branch ids of a pass are generated.
struct GenBranch {
  using WithNone = GenBranchWithNone;
  using WithLog = GenBranchWithLog;
  using WithBranchDecls = GenBranchWithBranchDecls;
  std::variant<WithNone, WithLog, WithBranchDecls> value;
  NPU_TRANSPARENT(GenBranch, value)
};

struct AugBranchWithNone {
  NPU_RECORD_NAMED(AugBranchWithNone, "WithNone")
};
struct AugBranchWithCount {
  std::uint64_t group_size = 0;
  NPU_RECORD_NAMED(AugBranchWithCount, "WithCount", group_size)
};
struct AugBranchWithValid {
  NPU_RECORD_NAMED(AugBranchWithValid, "WithValid")
};
// How the branches of a pass are augmented.
struct AugBranch {
  using WithNone = AugBranchWithNone;
  using WithCount = AugBranchWithCount;
  using WithValid = AugBranchWithValid;
  std::variant<WithNone, WithCount, WithValid> value;
  NPU_TRANSPARENT(AugBranch, value)
};

// ---- the pass
// ------------------------------------------------------------------------------------

struct VePass {
  VeLhsInput input_shape;
  ElementType input_element_type;
  std::optional<BufferShape> branch_log;
  std::optional<BufferShape> cache_shape;
  std::optional<ElementType> cache_element_type;
  // Counted in 8-way units.
  std::optional<std::uint64_t> cache_size_in_8way;
  // The shape before the split or concat layers, outermost axis first.
  std::optional<std::vector<AxisTagSize>> original_shape;
  std::optional<BufferShape> output_shape;
  std::optional<ElementType> output_element_type;
  std::vector<VePassNode> nodes;
  GenBranch gen_branch;
  AugBranch aug_branch;
  bool write_log = false;
  bool is_split_concat_noop = false;
  // Set when the pass has buffering split or concat layers without a local
  // reduction.
  bool is_buffering_split_concat_without_local_reduce = false;
  std::uint64_t segments = 0;
  std::uint64_t num_branch_ids = 0;
  NPU_RECORD(VePass, input_shape, input_element_type, branch_log, cache_shape, cache_element_type,
             cache_size_in_8way, original_shape, output_shape, output_element_type, nodes,
             gen_branch, aug_branch, write_log, is_split_concat_noop,
             is_buffering_split_concat_without_local_reduce, segments, num_branch_ids)
};
NPU_RECORD_FORMS(VePass)

}  // namespace npu::ir::tu_ops::tessaryn
