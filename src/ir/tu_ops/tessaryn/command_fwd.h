#pragma once
// Declaration of the second-generation tensor-unit command (command.h), for
// headers that only name it.

namespace npu::ir::tu_ops::tessaryn {

class Command;

}  // namespace npu::ir::tu_ops::tessaryn
