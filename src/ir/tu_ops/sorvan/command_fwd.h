#pragma once
// Declaration of the first-generation tensor-unit command (command.h), for
// headers that only name it.

namespace npu::ir::tu_ops::sorvan {

class Command;

}  // namespace npu::ir::tu_ops::sorvan
