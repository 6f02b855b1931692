#pragma once
// Declarations of the program and graph records (graph.h, low_level_ir.h,
// resource_lir.h, program_description.h, compile_summary.h,
// gir_instruction.h), for headers that only name them.

namespace npu::ir {

struct Graph;
struct ClusteredGraph;
struct GraphIr;
struct Executable;
struct ProgramDescription;
struct LowLevelIr;
struct PeExecution;
struct Execution;
struct ResourceLir;
struct CompileSummary;

namespace gir {
class Instruction;
}  // namespace gir

}  // namespace npu::ir
