#pragma once
// Declarations of the instruction records, for headers that only name them.

namespace npu::isa {

class BaseInstruction;
class TensorConfig;
struct Instruction;

}  // namespace npu::isa
