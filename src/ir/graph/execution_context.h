#pragma once
// The context a second-generation tensor-unit block runs in, and the
// identifier of that context.
//
// Debug texts: "Main { dual_channel: true }", "Sub", "Random", "Id(7)".
// Stored form: the u32 variant index, then the variant's fields.

#include <cstdint>
#include <variant>

#include "utils/core/record.h"

namespace npu::ir {

// The main context; `dual_channel` when it drives both channels.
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

// Any context the scheduler picks.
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
