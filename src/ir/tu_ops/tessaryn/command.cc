#include "ir/tu_ops/tessaryn/command.h"

#include <utility>

#include "utils/core/hash.h"
#include "utils/core/record_forms_impl.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::tu_ops::tessaryn {

NPU_RECORD_FORMS_DEFINE(WriteToTensorRegisterFile)
NPU_RECORD_FORMS_DEFINE(CommitToSram)
NPU_RECORD_FORMS_DEFINE(CommitToTrf)
NPU_RECORD_FORMS_DEFINE(CommandTuExec)
NPU_RECORD_FORMS_DEFINE(CommandStoTrf)
NPU_RECORD_FORMS_DEFINE(CommandStoVrf)
NPU_RECORD_FORMS_DEFINE(CommandStoTab)
NPU_RECORD_FORMS_DEFINE(CommandParallelCopy)
NPU_RECORD_FORMS_DEFINE(CommandVoid)

Command::Command() = default;
Command::Command(TuExec c) : value(std::move(c)) {}
Command::Command(StoTrf c) : value(std::move(c)) {}
Command::Command(StoVrf c) : value(std::move(c)) {}
Command::Command(StoTab c) : value(std::move(c)) {}
Command::Command(ParallelCopy c) : value(std::move(c)) {}
Command::Command(Void c) : value(std::move(c)) {}
Command::Command(const Command& other) = default;
Command::Command(Command&& other) noexcept = default;
Command& Command::operator=(const Command& other) = default;
Command& Command::operator=(Command&& other) noexcept = default;
Command::~Command() = default;

void command_debug(std::string& out, const Command& c) {
  write_debug(out, c.value);
}

std::uint64_t command_hash(const Command& c) {
  return hash_value(c.value);
}

std::uint64_t command_stored_size(const Command& c) {
  return stored::stored_size(c.value);
}

void command_write(stored::Writer& w, const Command& c) {
  stored::write(w, c.value);
}

void command_read(stored::Reader& r, Command& c) {
  stored::read(r, c.value);
}

}  // namespace npu::ir::tu_ops::tessaryn
