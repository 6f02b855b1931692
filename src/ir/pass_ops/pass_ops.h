#pragma once
// Pass-operation programs: the vector-engine program of a lowered vector
// operation. A program declares its branches, gives the value type, placement
// and buffer shape of each input, and lists its passes in execution order;
// each pass is a list of ALU nodes, each node an operation (`PassOp`) with its
// branches, plus how the pass fetches branch ids, follows positions, logs
// branches and takes a custom input.
//
// Every record is stored by the generic rules: fields in order, enums as a
// u32 variant index and the variant's fields, optional fields with a one-byte
// tag. `OptionBranchLogger` is an enum, not an optional: its tag is a u32.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ir/contraction/contraction.h"
#include "ir/pass_ops/alu_ops.h"
#include "ir/pass_ops/branch_decl.h"
#include "ir/pass_ops/pass_op.h"
#include "ir/tu_ops/tessaryn/branch_decls.h"
#include "ir_common/axis/axis_desc.h"
#include "ir_common/shape/buffer_shape.h"
#include "utils/core/index.h"
#include "utils/core/record.h"

namespace npu::ir::pass_ops {

// ---- typed ids of a program, each stored as its u64 ---------------------------

struct InputIdTag {
  static constexpr std::string_view name = "InputId";
};
using InputId = Index<InputIdTag, std::uint64_t>;
struct PassIdTag {
  static constexpr std::string_view name = "PassId";
};
using PassId = Index<PassIdTag, std::uint64_t>;
struct RowIdTag {
  static constexpr std::string_view name = "RowId";
};
using RowId = Index<RowIdTag, std::uint64_t>;
struct ConstVectorIdTag {
  static constexpr std::string_view name = "ConstVectorId";
};
using ConstVectorId = Index<ConstVectorIdTag, std::uint64_t>;
struct AluIdTag {
  static constexpr std::string_view name = "AluId";
};
using AluId = Index<AluIdTag, std::uint64_t>;

// The value type of a program input.
enum class PassInputType : std::uint32_t { Int32, Float32 };
NPU_ENUM(PassInputType, Int32, Float32)

// As in the operation enums, the variants live in namespaces named after
// their enum and are reachable as members (`RhsId::Input`).

// ---- where a pass takes an input from ----------------------------------------

namespace rhs_id {
struct Input {
  InputId inner;
  RhsAllocType base;
  NPU_RECORD(Input, inner, base)
};
struct Pass {
  PassId inner;
  NPU_RECORD(Pass, inner)
};
struct VAcc {
  PassId inner;
  RowId row_id;
  NPU_RECORD(VAcc, inner, row_id)
};
struct ConstVector {
  ConstVectorId inner;
  NPU_RECORD(ConstVector, inner)
};
struct Interleaved {
  std::uint64_t lhs = 0;
  std::uint64_t rhs = 0;
  std::uint64_t chunk_size = 0;
  NPU_RECORD(Interleaved, lhs, rhs, chunk_size)
};
}  // namespace rhs_id

// The source of a pass input: a program input, the output of a pass, a row of
// the vector accumulator a pass wrote, a constant vector, or two sources
// interleaved chunk by chunk.
struct RhsId {
  using Input = rhs_id::Input;
  using Pass = rhs_id::Pass;
  using VAcc = rhs_id::VAcc;
  using ConstVector = rhs_id::ConstVector;
  using Interleaved = rhs_id::Interleaved;
  std::variant<Input, Pass, VAcc, ConstVector, Interleaved> value;
  NPU_TRANSPARENT(RhsId, value)
};

// The tiling of a loaded right-hand-side value.
struct Tile {
  std::uint64_t chunk_size = 0;
  std::uint64_t tiles = 0;
  std::uint64_t stride = 0;
  NPU_RECORD(Tile, chunk_size, tiles, stride)
};

// ---- the branches of a node -----------------------------------------------------

namespace pass_valid_branch_ids {
struct ValidBranch {
  std::vector<BranchId> ids;
  NPU_RECORD(ValidBranch, ids)
};
struct ValidGroup {
  GroupId id;
  NPU_RECORD(ValidGroup, id)
};
struct ValidBitmap {
  std::uint8_t bitmap = 0;
  NPU_RECORD(ValidBitmap, bitmap)
};
}  // namespace pass_valid_branch_ids

// The branch ids for which a branch is valid: listed, a group, or a bitmap.
struct PassValidBranchIds {
  using ValidBranch = pass_valid_branch_ids::ValidBranch;
  using ValidGroup = pass_valid_branch_ids::ValidGroup;
  using ValidBitmap = pass_valid_branch_ids::ValidBitmap;
  std::variant<ValidBranch, ValidGroup, ValidBitmap> value;
  NPU_TRANSPARENT(PassValidBranchIds, value)
};

namespace serialized_rhs_value {
struct Const {
  PoValue v;
  NPU_RECORD(Const, v)
};
struct Unspecified {
  NPU_RECORD(Unspecified)
};
// A value cached earlier, with the branch selector it was cached under.
struct Cached {
  std::optional<PassValidBranchIds> selector;
  NPU_TUPLE(Cached, selector)
};
struct Load {
  RhsId id;
  Tile tile;
  std::vector<Tile> rest_tiles;
  NPU_RECORD(Load, id, tile, rest_tiles)
};
}  // namespace serialized_rhs_value

// The first right-hand operand of a branch.
struct SerializedRhsValue {
  using Const = serialized_rhs_value::Const;
  using Unspecified = serialized_rhs_value::Unspecified;
  using Cached = serialized_rhs_value::Cached;
  using Load = serialized_rhs_value::Load;
  std::variant<Const, Unspecified, Cached, Load> value;
  NPU_TRANSPARENT(SerializedRhsValue, value)
};

struct Branch {
  std::vector<BranchId> valid_ids;
  std::optional<SerializedRhsValue> operand;
  std::optional<PoValue> operand2;
  PassValidBranchIds valid_branch_ids;
  NPU_RECORD(Branch, valid_ids, operand, operand2, valid_branch_ids)
};

// One ALU node of a pass.
struct PassNode {
  std::optional<AluId> alu_id;
  PassOp pass_op;
  std::vector<Branch> branches;
  NPU_RECORD(PassNode, alu_id, pass_op, branches)
};

// ---- branch fetching, positions and logging of a pass ------------------------

namespace branch_logger {
struct NotReady {
  NPU_RECORD(NotReady)
};
struct Ready {
  std::uint64_t branch_logger_base = 0;
  std::uint64_t branch_logger_limit = 0;
  NPU_RECORD(Ready, branch_logger_base, branch_logger_limit)
};
}  // namespace branch_logger

// A branch log, placed or not yet placed.
struct BranchLogger {
  using NotReady = branch_logger::NotReady;
  using Ready = branch_logger::Ready;
  std::variant<NotReady, Ready> value;
  NPU_TRANSPARENT(BranchLogger, value)
};

namespace option_branch_logger {
struct None {
  NPU_RECORD(None)
};
struct Some {
  BranchLogger branch_logger;
  NPU_RECORD(Some, branch_logger)
};
}  // namespace option_branch_logger

// The branch log a pass writes, if any.
struct OptionBranchLogger {
  using None = option_branch_logger::None;
  using Some = option_branch_logger::Some;
  std::variant<None, Some> value;
  NPU_TRANSPARENT(OptionBranchLogger, value)
};

namespace branch_fetch_info {
struct WithNone {
  NPU_RECORD(WithNone)
};
struct WithLog {
  BranchLogger branch_logger;
  NPU_RECORD(WithLog, branch_logger)
};
struct WithBranchDecls {
  tu_ops::tessaryn::BranchDecls branch_decls;
  NPU_RECORD(WithBranchDecls, branch_decls)
};
}  // namespace branch_fetch_info

// Where a pass gets its branch ids: nowhere, a branch log, or declarations.
struct BranchFetchInfo {
  using WithNone = branch_fetch_info::WithNone;
  using WithLog = branch_fetch_info::WithLog;
  using WithBranchDecls = branch_fetch_info::WithBranchDecls;
  std::variant<WithNone, WithLog, WithBranchDecls> value;
  NPU_TRANSPARENT(BranchFetchInfo, value)
};

namespace branch_by_position {
struct WithNone {
  NPU_RECORD(WithNone)
};
struct WithCount {
  std::uint64_t group_size = 0;
  NPU_RECORD(WithCount, group_size)
};
struct WithValid {
  BufferShape input_shape;
  std::vector<AxisTagSize> original_shape;
  NPU_RECORD(WithValid, input_shape, original_shape)
};
struct WithCustomWrite {
  std::uint64_t vrf_address = 0;
  NPU_RECORD(WithCustomWrite, vrf_address)
};
}  // namespace branch_by_position

// How branches follow the element position.
struct BranchByPosition {
  using WithNone = branch_by_position::WithNone;
  using WithCount = branch_by_position::WithCount;
  using WithValid = branch_by_position::WithValid;
  using WithCustomWrite = branch_by_position::WithCustomWrite;
  std::variant<WithNone, WithCount, WithValid, WithCustomWrite> value;
  NPU_TRANSPARENT(BranchByPosition, value)
};

// ---- passes and programs ----------------------------------------------------------

struct Pass {
  std::vector<PassNode> nodes;
  BranchFetchInfo branch_fetch_info;
  BranchByPosition branch_by_position;
  OptionBranchLogger write_log;
  std::optional<RhsId> custom_input;
  std::optional<VAccInputInfo> vacc_input_info;
  std::uint64_t segments = 0;
  std::uint64_t num_branch_ids = 0;
  NPU_RECORD(Pass, nodes, branch_fetch_info, branch_by_position, write_log, custom_input,
             vacc_input_info, segments, num_branch_ids)
};

// The forms of a pass and of a program (hash, debug text, stored form) are
// compiled once, in pass_ops.cc.
std::uint64_t npu_hash(const Pass& value);
void npu_debug(std::string& out, const Pass& value);
std::uint64_t npu_stored_size(const Pass& value);
void npu_stored_write(stored::Writer& w, const Pass& value);
void npu_stored_read(stored::Reader& r, Pass& value);

struct PassOps {
  std::vector<BranchDecl> branches;
  std::vector<PassInputType> input_types;
  std::vector<RhsAllocType> input_alloc_types;
  std::vector<BufferShape> input_shapes;
  std::vector<Pass> passes;
  bool output_initial_zero = false;
  // A second program-level flag, kept as it is read.
  bool second_flag = false;
  // Constant vectors that inputs refer to by number.
  std::vector<std::vector<PoValue>> const_vectors;
  NPU_RECORD(PassOps, branches, input_types, input_alloc_types, input_shapes, passes,
             output_initial_zero, second_flag, const_vectors)
};

std::uint64_t npu_hash(const PassOps& value);
void npu_debug(std::string& out, const PassOps& value);
std::uint64_t npu_stored_size(const PassOps& value);
void npu_stored_write(stored::Writer& w, const PassOps& value);
void npu_stored_read(stored::Reader& r, PassOps& value);

}  // namespace npu::ir::pass_ops
