#pragma once
// `Instruction`: a machine instruction, and for a macro instruction the tensor
// configuration it carries. Instruction lists travel as the bytes of a
// `list of Instruction` in the stored form.

#include <optional>

#include "isa/base_instruction.h"
#include "isa/tensor_config/tensor_config.h"
#include "utils/core/record.h"

namespace npu::isa {

struct Instruction {
  BaseInstruction base_instruction;
  // Absent for a plain instruction.
  std::optional<TensorConfig> tensor_configs;
  NPU_RECORD(Instruction, base_instruction, tensor_configs)
};

}  // namespace npu::isa
