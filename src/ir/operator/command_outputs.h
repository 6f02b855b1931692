#pragma once
// The tensors a second-generation tensor-unit command writes: its main
// output, the outputs it leaves in the vector accumulator and the tensor that
// receives its branch log (`CommandOutputs`), and an output it shares with
// other commands (`SharedOutput`).

#include <cstdint>
#include <optional>
#include <vector>

#include "ir_common/tensor/tensor_index.h"
#include "utils/core/record.h"

namespace npu::ir {

struct CommandOutputs {
  std::optional<TensorIndex> main_output;
  std::vector<TensorIndex> vacc_outputs;
  std::optional<TensorIndex> branch_log_output;
  NPU_RECORD(CommandOutputs, main_output, vacc_outputs, branch_log_output)
};

// The shared output tensor, the offset into it, and whether the command must
// write it.
struct SharedOutput {
  TensorIndex inner;
  std::uint64_t offset = 0;
  bool is_mandatory = false;
  NPU_RECORD(SharedOutput, inner, offset, is_mandatory)
};

}  // namespace npu::ir
