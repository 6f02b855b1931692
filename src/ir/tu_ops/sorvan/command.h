#pragma once
// The command of the first-generation tensor unit: one execution of the unit,
// or a load into the tensor or the vector register file.
//
// Debug text: the variant name with its record in parentheses,
// "StoTrf(CommandStoTrf { load_tensor_register_file: .. })". Stored form: the
// u32 variant index, then the record.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "ir/tu_ops/sorvan/command_fwd.h"
#include "ir/tu_ops/sorvan/compute.h"
#include "ir/tu_ops/sorvan/fetch.h"
#include "ir/tu_ops/sorvan/register_file.h"
#include "ir_common/element_type.h"
#include "ir_common/shape/buffer_shape.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::stored {
class Reader;
class Writer;
}  // namespace npu::stored

namespace npu::ir::tu_ops::sorvan {

// One execution of the tensor unit. The adder tree comes before the operation
// unit here (the second generation orders them the other way).
struct CommandTuExec {
  FetchUnit fetch_unit;
  std::optional<GlobalAdderTree> global_adder_tree;
  std::optional<OperationUnit> operation_unit;
  std::optional<TransposeEngine> transpose_engine;
  CommitUnit commit_unit;
  BufferShape output_shape;
  ElementType output_element_type;
  NPU_RECORD(CommandTuExec, fetch_unit, global_adder_tree, operation_unit, transpose_engine,
             commit_unit, output_shape, output_element_type)
};
NPU_RECORD_FORMS(CommandTuExec)

struct CommandStoTrf {
  LoadRegisterFile load_tensor_register_file;
  NPU_RECORD(CommandStoTrf, load_tensor_register_file)
};
NPU_RECORD_FORMS(CommandStoTrf)

struct CommandStoVrf {
  LoadRegisterFile load_vector_register_file;
  NPU_RECORD(CommandStoVrf, load_vector_register_file)
};
NPU_RECORD_FORMS(CommandStoVrf)

struct TuExec {
  CommandTuExec inner;
  NPU_TUPLE(TuExec, inner)
};
struct StoTrf {
  CommandStoTrf inner;
  NPU_TUPLE(StoTrf, inner)
};
struct StoVrf {
  CommandStoVrf inner;
  NPU_TUPLE(StoVrf, inner)
};

void command_debug(std::string& out, const Command& c);
std::uint64_t command_hash(const Command& c);
std::uint64_t command_stored_size(const Command& c);
void command_write(stored::Writer& w, const Command& c);
void command_read(stored::Reader& r, Command& c);

class Command {
 public:
  using Variant = std::variant<TuExec, StoTrf, StoVrf>;
  Variant value;
  NPU_TRANSPARENT(Command, value)

  // Copied, moved and destroyed out of line, with the record hooks below: the
  // visits over the commands are compiled once, in command.cc.
  Command();
  Command(TuExec c);  // NOLINT: implicit on purpose
  Command(StoTrf c);  // NOLINT
  Command(StoVrf c);  // NOLINT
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

}  // namespace npu::ir::tu_ops::sorvan
