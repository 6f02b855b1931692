#pragma once
// The second generation's resource-allocated low-level IR: the low-level IR
// with explicit waits between instructions and the context and DMA
// completion ids of each instruction. It is written out (stored kind "rli")
// and never read back by the library itself.

#include <cstdint>
#include <variant>
#include <vector>

#include "ir/graph/gir_instruction.h"
#include "ir/graph/ids.h"
#include "ir/graph/low_level_ir.h"
#include "ir/operator/operator.h"
#include "ir_common/tensor/tensor_index.h"
#include "ir_common/tensor/tensor_map.h"
#include "isa/operands.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir {

// What a wait waits for: the main context, the sub context, or one DMA
// transfer.
struct WaitTargetMainContext {
  NPU_RECORD_NAMED(WaitTargetMainContext, "MainContext")
};
struct WaitTargetSubContext {
  NPU_RECORD_NAMED(WaitTargetSubContext, "SubContext")
};
struct WaitTargetDma {
  isa::CompletionId completion;
  NPU_TUPLE_NAMED(WaitTargetDma, "Dma", completion)
};

struct WaitTarget {
  using MainContext = WaitTargetMainContext;
  using SubContext = WaitTargetSubContext;
  using Dma = WaitTargetDma;

  std::variant<MainContext, SubContext, Dma> value;
  NPU_TRANSPARENT(WaitTarget, value)
};

struct ResourceInstructionInstruction {
  gir::Instruction instruction;
  NPU_TUPLE_NAMED(ResourceInstructionInstruction, "Instruction", instruction)
};
struct ResourceInstructionWait {
  WaitTarget target;
  NPU_TUPLE_NAMED(ResourceInstructionWait, "Wait", target)
};

struct ResourceInstruction {
  using Instruction = ResourceInstructionInstruction;
  using Wait = ResourceInstructionWait;

  std::variant<Instruction, Wait> value;
  NPU_TRANSPARENT(ResourceInstruction, value)
};

struct ResourceExecution {
  std::vector<ResourceInstruction> instructions;
  AddressMap<std::uint32_t> address_map;
  std::vector<PageTableUpdate> virtual_to_physical_update;
  std::uint64_t base_physical_page = 0;
  std::uint64_t sram_usage = 0;
  AddressMap<isa::TrfAddress> trf_address_map;
  AddressMap<std::uint32_t> vrf_address_map;
  AddressMap<std::uint32_t> acc_address_map;
  AddressMap<std::uint32_t> vacc_address_map;
  // A context id per instruction.
  ContextMap<std::uint8_t> main_context_id_map;
  // The DMA completion ids of each instruction.
  ContextMap<std::vector<std::uint8_t>> dma_completion_id_map;
  NPU_RECORD(ResourceExecution, instructions, address_map, virtual_to_physical_update,
             base_physical_page, sram_usage, trf_address_map, vrf_address_map, acc_address_map,
             vacc_address_map, main_context_id_map, dma_completion_id_map)
};
NPU_RECORD_FORMS(ResourceExecution)

struct ResourcePeExecution {
  std::vector<ResourceExecution> executions;
  AddressMap<std::uint32_t> static_tensors;
  NPU_RECORD(ResourcePeExecution, executions, static_tensors)
};

struct ResourceLir {
  TensorMap tensors;
  std::vector<TensorIndex> inputs;
  std::vector<TensorIndex> outputs;
  std::vector<TensorIndex> static_tensors;
  AddressMap<isa::DramAddress> address_map;
  std::vector<ResourcePeExecution> pe_executions;
  std::vector<Operator> external_operators;
  NPU_RECORD(ResourceLir, tensors, inputs, outputs, static_tensors, address_map, pe_executions,
             external_operators)
};
NPU_RECORD_FORMS(ResourceLir)

}  // namespace npu::ir
