#pragma once
// Stand-ins for the tensor-unit command records, which are being declared
// elsewhere at the same time, under the names and namespaces they will have,
// so that the command operator kinds build and store. Each holds no data and
// stores as nothing. This file goes away as soon as the real declarations are
// in the tree.

#include "utils/core/record.h"

namespace npu::ir::tu_ops::tessaryn {
struct Command {
  NPU_RECORD(Command)
};
}  // namespace npu::ir::tu_ops::tessaryn

namespace npu::ir::tu_ops::sorvan {
struct Command {
  NPU_RECORD(Command)
};
}  // namespace npu::ir::tu_ops::sorvan
