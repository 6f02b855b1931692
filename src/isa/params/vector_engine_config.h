#pragma once
// The vector-engine program of a tensor operation of the first generation:
// input and output widths, register-file use, the instructions of the six
// function units, clipping and the zero point.

#include <cstdint>
#include <vector>

#include "isa/coded_enums.h"
#include "utils/core/record.h"

namespace npu::isa {

// The register base address of each function unit that reads registers.
struct VectorEngineFuRegisterBases {
  std::vector<std::uint16_t> inner;
  NPU_TUPLE(VectorEngineFuRegisterBases, inner)
};

// Register values: preloaded into the function units, or supplied to the
// register file with the configuration.
struct VectorEngineRegisters {
  std::vector<std::int32_t> inner;
  NPU_TUPLE(VectorEngineRegisters, inner)
};

// The instruction of each function unit. Each field is stored as its
// variant's index (24 bytes in all); `code()` gives the instruction byte.
struct VectorEngineFuInstructions {
  MultMode mult = MultMode::Nop;
  VfuLshiftEx lshift_ex = VfuLshiftEx::Nop;
  AddMode add = AddMode::Nop;
  LshiftMode lshift = LshiftMode::Nop;
  MultExMode mult_ex = MultExMode::Nop;
  VfuRshiftEx rshift_ex = VfuRshiftEx::Nop;
  NPU_RECORD(VectorEngineFuInstructions, mult, lshift_ex, add, lshift, mult_ex, rshift_ex)
};

struct VectorEngineConfig {
  VectorEngineIoMode io_mode = VectorEngineIoMode::UnaryI9toI8;
  // Registers read per access.
  std::uint8_t register_access_width = 0;
  // The number of set bits of fu_register_bitmap.
  std::uint8_t registers_per_set = 0;
  std::uint8_t operand0_commit_fu = 0;
  std::uint16_t register_sets = 0;
  std::uint16_t register_reuse_count = 0;
  std::uint8_t compaction_count = 0;
  // One bit per function unit that reads registers.
  std::uint8_t fu_register_bitmap = 0;
  std::uint8_t fu_register_stride = 0;
  VectorEngineFuRegisterBases fu_register_bases;
  VectorEngineFuInstructions fu_instructions;
  std::uint8_t clip_mode = 0;
  std::int8_t clip_min = 0;
  std::int8_t clip_max = 0;
  std::int8_t zero_point = 0;
  VectorEngineRegisters fu_private_registers;
  VectorEngineRegisters register_file_from_config;
  NPU_RECORD(VectorEngineConfig, io_mode, register_access_width, registers_per_set,
             operand0_commit_fu, register_sets, register_reuse_count, compaction_count,
             fu_register_bitmap, fu_register_stride, fu_register_bases, fu_instructions, clip_mode,
             clip_min, clip_max, zero_point, fu_private_registers, register_file_from_config)
};

}  // namespace npu::isa
