#pragma once
// The positions and page numbers of the low-level IR, and the maps from
// tensors and instructions to what the program keeps for them.
//
// Each position is an unsigned 64-bit number stored as that number alone;
// debug text "PeIndex(2)". `AddressMap<A>` and `ContextMap<V>` are records of
// one map each, stored as the map (count, then key and value per entry, in
// ascending key order).

#include <cstdint>
#include <map>
#include <string_view>

#include "ir_common/tensor/tensor_index.h"
#include "utils/core/index.h"
#include "utils/core/record.h"

namespace npu::ir {

struct PeIndexTag {
  static constexpr std::string_view name = "PeIndex";
};
struct ExecutionIndexTag {
  static constexpr std::string_view name = "ExecutionIndex";
};
struct InstructionIndexTag {
  static constexpr std::string_view name = "InstructionIndex";
};
struct VirtualPageNumberTag {
  static constexpr std::string_view name = "VirtualPageNumber";
};
struct PhysicalPageNumberTag {
  static constexpr std::string_view name = "PhysicalPageNumber";
};

// A processing element's entry in `LowLevelIr::pe_executions`.
using PeIndex = Index<PeIndexTag, std::uint64_t>;
// An execution step in `PeExecution::executions`.
using ExecutionIndex = Index<ExecutionIndexTag, std::uint64_t>;
// An instruction in `Execution::instructions`.
using InstructionIndex = Index<InstructionIndexTag, std::uint64_t>;
using VirtualPageNumber = Index<VirtualPageNumberTag, std::uint64_t>;
using PhysicalPageNumber = Index<PhysicalPageNumberTag, std::uint64_t>;

// Where each tensor lives in one memory.
template <typename A>
struct AddressMap {
  std::map<TensorIndex, A> address_map;
  NPU_RECORD(AddressMap, address_map)
};

// Per-instruction data of a resource-allocated execution step.
template <typename V>
struct ContextMap {
  std::map<InstructionIndex, V> context_map;
  NPU_RECORD(ContextMap, context_map)
};

}  // namespace npu::ir
