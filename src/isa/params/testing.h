#pragma once
// Representative parameter records for the tests of the tensor
// configurations.

#include <cstdint>

#include "isa/params/params.h"
#include "isa/params/vector_engine_config.h"

namespace npu::isa::testing {

inline SramSequencerConfig sram_seq(std::uint32_t base) {
  return {{{4, 2}}, {base, {-1, 16}}};
}
inline FetchConfig fetch() {
  return {{sram_seq(0x100), 1, FetchPadMode::Valid, 7, 2, -128, -1},
          {9, 3, BroadcastMode::TransposeCast}};
}
inline CommitConfig commit() {
  return {{sram_seq(0x200)}};
}
inline GlobalAdderTreeConfig adder_tree() {
  return {AccMode::Max, 2, sram_seq(1)};
}
inline VectorEngineConfig vector_engine() {
  VectorEngineConfig ve;
  ve.io_mode = VectorEngineIoMode::BinaryI32toI32;
  ve.register_access_width = 2;
  ve.registers_per_set = 3;
  ve.register_sets = 0x1234;
  ve.fu_register_bitmap = 0b111;
  ve.fu_register_bases = {{0, 16, 32}};
  ve.fu_instructions = {MultMode::UnarySquare, VfuLshiftEx::UnarySaturate,
                        AddMode::BinaryNormal, LshiftMode::UnaryNormal,
                        MultExMode::BinaryInt, VfuRshiftEx::UnaryRound};
  ve.clip_min = -128;
  ve.clip_max = 127;
  ve.zero_point = -3;
  ve.fu_private_registers = {{-1, 0x600000}};
  ve.register_file_from_config = {{7}};
  return ve;
}

}  // namespace npu::isa::testing
