#pragma once
// What a compiled program needs and how it was laid out: its memory use, the
// hardware configuration it was compiled for, where each execution step runs,
// the size of each instruction and the events its profile records mark.
//
// The maps are kept in ascending key order (they are written that way, so
// equal descriptions give equal bytes); a key read twice keeps the later
// value.

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "config/config.h"
#include "ir/graph/ids.h"
#include "isa/coded_enums.h"
#include "isa/operands.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir {

// The event a profile record marks.
struct ProfileSymbolLirInstruction {
  InstructionIndex instruction;
  NPU_TUPLE_NAMED(ProfileSymbolLirInstruction, "LirInstruction", instruction)
};
struct ProfileSymbolAsyncLoadBegin {
  InstructionIndex instruction;
  isa::CompletionId completion;
  NPU_TUPLE_NAMED(ProfileSymbolAsyncLoadBegin, "AsyncLoadBegin", instruction, completion)
};
struct ProfileSymbolAsyncStoreBegin {
  InstructionIndex instruction;
  isa::CompletionId completion;
  NPU_TUPLE_NAMED(ProfileSymbolAsyncStoreBegin, "AsyncStoreBegin", instruction, completion)
};
struct ProfileSymbolAsyncIoWaitEnd {
  isa::CompletionId completion;
  NPU_TUPLE_NAMED(ProfileSymbolAsyncIoWaitEnd, "AsyncIoWaitEnd", completion)
};
struct ProfileSymbolTaskBegin {
  NPU_RECORD_NAMED(ProfileSymbolTaskBegin, "TaskBegin")
};
struct ProfileSymbolTaskEnd {
  NPU_RECORD_NAMED(ProfileSymbolTaskEnd, "TaskEnd")
};

struct ProfileSymbol {
  using LirInstruction = ProfileSymbolLirInstruction;
  using AsyncLoadBegin = ProfileSymbolAsyncLoadBegin;
  using AsyncStoreBegin = ProfileSymbolAsyncStoreBegin;
  using AsyncIoWaitEnd = ProfileSymbolAsyncIoWaitEnd;
  using TaskBegin = ProfileSymbolTaskBegin;
  using TaskEnd = ProfileSymbolTaskEnd;

  std::variant<LirInstruction, AsyncLoadBegin, AsyncStoreBegin, AsyncIoWaitEnd, TaskBegin, TaskEnd>
      value;
  NPU_TRANSPARENT(ProfileSymbol, value)
};

// Where an execution step runs: the hardware PE, its task slot and, when it
// has one, the step's instruction address.
using TaskPlacement =
    std::tuple<isa::PeId, isa::TaskInfoIndex, std::optional<isa::InstructionAddress>>;

struct ProgramDescription {
  // Bytes of device DRAM and SRAM the program uses.
  std::uint64_t dram_usage = 0;
  std::uint64_t sram_usage = 0;
  config::Config config;
  std::map<std::pair<PeIndex, ExecutionIndex>, TaskPlacement> task_execution_map;
  // The size of each instruction in the program image.
  std::map<std::tuple<PeIndex, ExecutionIndex, InstructionIndex>, std::uint64_t>
      instruction_size_map;
  // For each profile record of a step, the counter it reads and the event it
  // marks, in the order the compiler recorded them.
  std::vector<std::tuple<PeIndex, ExecutionIndex, std::pair<isa::ProfileTypeIndex, ProfileSymbol>>>
      profile_symbol_map;
  NPU_RECORD(ProgramDescription, dram_usage, sram_usage, config, task_execution_map,
             instruction_size_map, profile_symbol_map)
};
NPU_RECORD_FORMS(ProgramDescription)

}  // namespace npu::ir
