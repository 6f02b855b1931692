#pragma once
// The low-level IR and the executable built from it.
//
// `LowLevelIr` holds every tensor with its device address and, per
// processing element, the ordered execution steps with their instructions.
// `Executable` is the device program image with its description and the
// low-level IR it came from. Both are stored as their fields in order; the
// address maps are kept (and written) in ascending tensor order.

#include <cstdint>
#include <vector>

#include "ir/graph/gir_instruction.h"
#include "ir/graph/ids.h"
#include "ir/graph/page_table_update.h"
#include "ir/graph/program_description.h"
#include "ir/operator/operator.h"
#include "ir_common/tensor/tensor_index.h"
#include "ir_common/tensor/tensor_map.h"
#include "isa/operands.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir {

// One execution step of a processing element.
struct Execution {
  std::vector<gir::Instruction> instructions;
  // SRAM address of each tensor the step uses.
  AddressMap<std::uint32_t> address_map;
  std::vector<PageTableUpdate> virtual_to_physical_update;
  std::uint64_t base_physical_page = 0;
  std::uint64_t sram_usage = 0;
  AddressMap<isa::TrfAddress> trf_address_map;
  AddressMap<std::uint32_t> vrf_address_map;
  AddressMap<std::uint32_t> acc_address_map;
  AddressMap<std::uint32_t> vacc_address_map;
  NPU_RECORD(Execution, instructions, address_map, virtual_to_physical_update, base_physical_page,
             sram_usage, trf_address_map, vrf_address_map, acc_address_map, vacc_address_map)
};
NPU_RECORD_FORMS(Execution)

struct PeExecution {
  // The steps in `ExecutionIndex` order.
  std::vector<Execution> executions;
  // Where this processing element keeps its static tensors.
  AddressMap<std::uint32_t> static_tensors;
  NPU_RECORD(PeExecution, executions, static_tensors)
};

struct LowLevelIr {
  TensorMap tensors;
  std::vector<TensorIndex> inputs;
  std::vector<TensorIndex> outputs;
  // Tensors whose data is fixed at compile time.
  std::vector<TensorIndex> static_tensors;
  // DRAM address of each placed tensor.
  AddressMap<isa::DramAddress> address_map;
  // One entry per processing element, in `PeIndex` order.
  std::vector<PeExecution> pe_executions;
  // Operators evaluated on the host.
  std::vector<Operator> external_operators;
  NPU_RECORD(LowLevelIr, tensors, inputs, outputs, static_tensors, address_map, pe_executions,
             external_operators)
};
NPU_RECORD_FORMS(LowLevelIr)

struct Executable {
  // The device program image handed to the device driver.
  std::vector<std::uint8_t> program_binary;
  ProgramDescription description;
  LowLevelIr low_level_ir;
  NPU_RECORD(Executable, program_binary, description, low_level_ir)
};
NPU_RECORD_FORMS(Executable)

}  // namespace npu::ir
