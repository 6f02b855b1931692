#pragma once
// The commands of the second-generation tensor unit: one execution of the
// unit, a store into the tensor register file, the vector register file or the
// lookup table, a parallel copy between memory slices, and a void command that
// only occupies a number of cycles.
//
// `Command` is the key of the performance database and the payload of the
// command operators. Debug text: the variant name with its one field,
// "Void { inner: CommandVoid { num_cycle: 100, .. } }". Stored form: the u32
// variant index, then the command record, nothing around it.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ir/graph/execution_context.h"
#include "ir/tu_ops/tessaryn/command_fwd.h"
#include "ir/tu_ops/tessaryn/composition.h"
#include "ir/tu_ops/tessaryn/compute.h"
#include "ir/tu_ops/tessaryn/fetch_network.h"
#include "ir/tu_ops/tessaryn/fetch_sequencer.h"
#include "ir/tu_ops/tessaryn/pass.h"
#include "ir/tu_ops/tessaryn/register_file.h"
#include "ir_common/buffer_type.h"
#include "ir_common/element_type.h"
#include "ir_common/shape/buffer_shape.h"
#include "ir_common/shape/projection_shape.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::stored {
class Reader;
class Writer;
}  // namespace npu::stored

namespace npu::ir::tu_ops::tessaryn {

// ---- where an execution's result goes ------------------------------------------------

struct WriteToTensorRegisterFile {
  WriteToRegisterFile write_to_register_file;
  std::uint64_t mac_rows = 0;
  NPU_RECORD(WriteToTensorRegisterFile, write_to_register_file, mac_rows)
};
NPU_RECORD_FORMS(WriteToTensorRegisterFile)

struct CommitToSram {
  CommitUnit commit_unit;
  NPU_RECORD_NAMED(CommitToSram, "Sram", commit_unit)
};
NPU_RECORD_FORMS(CommitToSram)
struct CommitToTrf {
  WriteToTensorRegisterFile write_to_tensor_register_file;
  NPU_RECORD_NAMED(CommitToTrf, "Trf", write_to_tensor_register_file)
};
NPU_RECORD_FORMS(CommitToTrf)
struct CommitToVrf {
  NPU_RECORD_NAMED(CommitToVrf, "Vrf")
};
struct CommitTo {
  using Sram = CommitToSram;
  using Trf = CommitToTrf;
  using Vrf = CommitToVrf;
  std::variant<Sram, Trf, Vrf> value;
  NPU_TRANSPARENT(CommitTo, value)
};

// ---- the command records ------------------------------------------------------------------

// One execution of the tensor unit; the blocks after the fetch unit are
// optional.
struct CommandTuExec {
  FetchUnit fetch_unit;
  std::optional<OperationUnit> operation_unit;
  std::optional<GlobalAdderTree> global_adder_tree;
  std::optional<VePass> pass_op;
  std::optional<CastCompaction> cast_compaction;
  std::optional<TransposeEngine> transpose_engine;
  CommitTo commit_to;
  BufferShape output_shape;
  ExecutionContext context;
  ExecutionContextId context_id;
  std::uint64_t num_exec = 0;
  NPU_RECORD(CommandTuExec, fetch_unit, operation_unit, global_adder_tree, pass_op, cast_compaction,
             transpose_engine, commit_to, output_shape, context, context_id, num_exec)
};
NPU_RECORD_FORMS(CommandTuExec)

struct CommandStoTrf {
  LoadTensorRegisterFile load_tensor_register_file;
  std::uint64_t input_slice_offset = 0;
  NPU_RECORD(CommandStoTrf, load_tensor_register_file, input_slice_offset)
};
NPU_RECORD_FORMS(CommandStoTrf)

struct CommandStoVrf {
  FetchSequencer fetch_sequencer;
  FetchNetwork fetch_network;
  WriteToRegisterFile write_to_rf;
  NPU_RECORD(CommandStoVrf, fetch_sequencer, fetch_network, write_to_rf)
};
NPU_RECORD_FORMS(CommandStoVrf)

struct CommandStoTab {
  FetchSequencer fetch_sequencer;
  FetchNetwork fetch_network;
  CommitUnit commit_unit;
  std::uint64_t table_dup_count = 0;
  NPU_RECORD(CommandStoTab, fetch_sequencer, fetch_network, commit_unit, table_dup_count)
};
NPU_RECORD_FORMS(CommandStoTab)

struct CommandParallelCopyRange {
  std::uint64_t source_offset = 0;
  std::uint64_t destination_offset = 0;
  std::uint64_t size = 0;
  NPU_RECORD(CommandParallelCopyRange, source_offset, destination_offset, size)
};

struct CommandParallelCopyInner {
  CommandParallelCopyRange partitioning_range;
  CommandParallelCopyRange in_slice_range;
  NPU_RECORD(CommandParallelCopyInner, partitioning_range, in_slice_range)
};

// A copy between memory slices, range by range.
struct CommandParallelCopy {
  BufferShape input_shape;
  BufferShape output_shape;
  ElementType element_type;
  std::uint8_t partitioning_axis = 0;
  std::uint64_t partitioning_axis_size = 0;
  std::uint64_t in_slice_axis_size = 0;
  std::vector<CommandParallelCopyInner> ranges;
  NPU_RECORD(CommandParallelCopy, input_shape, output_shape, element_type, partitioning_axis,
             partitioning_axis_size, in_slice_axis_size, ranges)
};
NPU_RECORD_FORMS(CommandParallelCopy)

// A command that occupies `num_cycle` cycles and declares an output.
struct CommandVoid {
  std::uint64_t num_cycle = 0;
  ProjectionShape output_shape;
  BufferType output_buffer_type = BufferType::Dram;
  ElementType output_element_type;
  ExecutionContext execution_context;
  NPU_RECORD(CommandVoid, num_cycle, output_shape, output_buffer_type, output_element_type,
             execution_context)
};
NPU_RECORD_FORMS(CommandVoid)

// ---- the command ------------------------------------------------------------------------------

struct TuExec {
  CommandTuExec inner;
  NPU_RECORD(TuExec, inner)
};
struct StoTrf {
  CommandStoTrf inner;
  NPU_RECORD(StoTrf, inner)
};
struct StoVrf {
  CommandStoVrf inner;
  NPU_RECORD(StoVrf, inner)
};
struct StoTab {
  CommandStoTab inner;
  NPU_RECORD(StoTab, inner)
};
struct ParallelCopy {
  CommandParallelCopy inner;
  NPU_RECORD(ParallelCopy, inner)
};
struct Void {
  CommandVoid inner;
  NPU_RECORD(Void, inner)
};

class Command;
void command_debug(std::string& out, const Command& c);
std::uint64_t command_hash(const Command& c);
std::uint64_t command_stored_size(const Command& c);
void command_write(stored::Writer& w, const Command& c);
void command_read(stored::Reader& r, Command& c);

class Command {
 public:
  using Variant = std::variant<TuExec, StoTrf, StoVrf, StoTab, ParallelCopy, Void>;
  Variant value;
  NPU_TRANSPARENT(Command, value)

  // Copied, moved and destroyed out of line, with the record hooks below: the
  // visits over the six commands are compiled once, in command.cc.
  Command();
  Command(TuExec c);        // NOLINT: implicit on purpose
  Command(StoTrf c);        // NOLINT
  Command(StoVrf c);        // NOLINT
  Command(StoTab c);        // NOLINT
  Command(ParallelCopy c);  // NOLINT
  Command(Void c);          // NOLINT
  Command(const Command& other);
  Command(Command&& other) noexcept;
  Command& operator=(const Command& other);
  Command& operator=(Command&& other) noexcept;
  ~Command();

  // Hidden friends, so that a variant record is never taken for a command
  // through the implicit conversion.
  friend void npu_debug(std::string& out, const Command& c) { command_debug(out, c); }
  friend std::uint64_t npu_hash(const Command& c) { return command_hash(c); }
  friend std::uint64_t npu_stored_size(const Command& c) { return command_stored_size(c); }
  friend void npu_stored_write(stored::Writer& w, const Command& c) { command_write(w, c); }
  friend void npu_stored_read(stored::Reader& r, Command& c) { command_read(r, c); }
};

}  // namespace npu::ir::tu_ops::tessaryn
