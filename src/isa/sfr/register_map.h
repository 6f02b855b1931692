#pragma once
// The special-function registers of the first generation's tensor unit, one
// record per functional section, and the tensor-DMA registers.
//
// Every field is a fixed-width number or a fixed array of numbers, in
// register order and without gaps, so the stored form of a section is the
// little-endian image of its registers: a `RegisterMap` is exactly 880
// bytes, a `RegisterMapHelper` 888 and a `TensorDMARegisterMap` 112. Field
// names are also the register paths of the register-update code
// ("register_map.fetch_unit.base").

#include <array>
#include <cstdint>

#include "utils/core/record.h"

namespace npu::isa::sfr::sorvan {

// Register bytes 0 to 3.
struct GeneralConfig {
  std::uint8_t data_path_route = 0;
  std::array<std::uint8_t, 3> reserved{};
  NPU_RECORD(GeneralConfig, data_path_route, reserved)
};

// 104 bytes: `base` at section bytes 8 to 11, `outer_dim0_size` at 102 and 103.
struct FetchUnit {
  std::uint8_t last_dim = 0;
  std::uint8_t last_dim_pad = 0;
  std::uint8_t last_dim_rightmost_valid_count = 0;
  std::uint8_t num_zero_points = 0;
  std::int8_t zero_point0 = 0;
  std::int8_t zero_point1 = 0;
  std::array<std::uint8_t, 2> reserved0{};
  std::uint32_t base = 0;
  std::array<std::uint16_t, 8> limits{};
  std::array<std::uint32_t, 8> strides{};
  // A 256-bit slice set.
  std::array<std::uint32_t, 8> custom_snoop_bitmap_mask{};
  std::array<std::uint8_t, 4> reserved1{};
  std::uint32_t fetch_count = 0;
  std::uint8_t words_per_packet = 0;
  std::uint8_t topology = 0;
  std::uint16_t outer_dim0_size = 0;
  NPU_RECORD(FetchUnit, last_dim, last_dim_pad, last_dim_rightmost_valid_count, num_zero_points,
             zero_point0, zero_point1, reserved0, base, limits, strides, custom_snoop_bitmap_mask,
             reserved1, fetch_count, words_per_packet, topology, outer_dim0_size)
};

// 60 bytes.
struct DotProductEngine {
  std::uint8_t reserved = 0;
  std::uint8_t reg_read_size = 0;
  std::uint16_t acc_limit = 0;
  std::int32_t acc_init_value = 0;
  std::uint8_t pop_dim = 0;
  std::uint8_t shift_dim = 0;
  std::uint8_t initial_shift = 0;
  std::uint8_t shift_stride = 0;
  std::uint8_t local_adder_tree_operation = 0;
  std::uint8_t local_adder_tree_depth = 0;
  std::uint8_t operation = 0;
  std::uint8_t mac_rows = 0;
  std::uint8_t flits_per_input = 0;
  std::uint8_t acc_indexer_base = 0;
  std::uint16_t reg_indexer_base = 0;
  std::array<std::uint16_t, 8> iter_seq_limits{};
  std::array<std::int16_t, 8> reg_indexer_strides{};
  std::array<std::int8_t, 8> acc_indexer_strides{};
  NPU_RECORD(DotProductEngine, reserved, reg_read_size, acc_limit, acc_init_value, pop_dim,
             shift_dim, initial_shift, shift_stride, local_adder_tree_operation,
             local_adder_tree_depth, operation, mac_rows, flits_per_input, acc_indexer_base,
             reg_indexer_base, iter_seq_limits, reg_indexer_strides, acc_indexer_strides)
};

// 28 bytes.
struct GlobalAdderTree {
  std::uint8_t reserved = 0;
  std::uint8_t global_adder_tree_depth = 0;
  std::uint8_t global_adder_tree_operation = 0;
  std::uint8_t base = 0;
  std::array<std::uint16_t, 8> limits{};
  std::array<std::int8_t, 8> strides{};
  NPU_RECORD(GlobalAdderTree, reserved, global_adder_tree_depth, global_adder_tree_operation, base,
             limits, strides)
};

// 84 bytes.
struct CommitSequencer {
  // One enable bit per slice, 256 bits.
  std::array<std::uint32_t, 8> slice_enable_bitmap_mask{};
  std::uint32_t base = 0;
  std::array<std::uint16_t, 8> limits{};
  std::array<std::uint32_t, 8> strides{};
  NPU_RECORD(CommitSequencer, slice_enable_bitmap_mask, base, limits, strides)
};

// 4 bytes.
struct TransposeEngine {
  std::uint8_t fetch_in_row_width = 0;
  std::uint8_t fetch_in_rows = 0;
  std::uint8_t fetch_out_rows = 0;
  std::uint8_t reserved = 0;
  NPU_RECORD(TransposeEngine, fetch_in_row_width, fetch_in_rows, fetch_out_rows, reserved)
};

// 84 bytes.
struct VectorEngine {
  std::uint8_t io_mode = 0;
  std::uint8_t register_access_width = 0;
  std::uint8_t registers_per_set = 0;
  std::uint8_t operand0_commit_fu = 0;
  std::uint16_t register_sets = 0;
  std::uint16_t register_reuse_count = 0;
  std::uint8_t fu_register_bitmap = 0;
  std::uint8_t fu_register_stride = 0;
  std::uint8_t compaction_count = 0;
  std::uint8_t reserved1 = 0;
  // One register base and one instruction byte per function unit.
  std::array<std::uint16_t, 6> fu_register_bases{};
  std::array<std::uint8_t, 6> fu_instructions{};
  std::array<std::uint8_t, 2> reserved2{};
  std::uint8_t clip_mode = 0;
  std::int8_t clip_min = 0;
  std::int8_t clip_max = 0;
  std::int8_t zero_point = 0;
  std::array<std::uint32_t, 12> fu_private_registers{};
  NPU_RECORD(VectorEngine, io_mode, register_access_width, registers_per_set, operand0_commit_fu,
             register_sets, register_reuse_count, fu_register_bitmap, fu_register_stride,
             compaction_count, reserved1, fu_register_bases, fu_instructions, reserved2, clip_mode,
             clip_min, clip_max, zero_point, fu_private_registers)
};

// 512 bytes: the vector engine's data words.
struct VectorEngineData {
  std::array<std::uint32_t, 128> data{};
  NPU_RECORD(VectorEngineData, data)
};

// The register block of one tensor-unit context, 880 bytes.
struct RegisterMap {
  GeneralConfig general_config;         // bytes 0 to 3
  FetchUnit fetch_unit;                 // from byte 4
  DotProductEngine dot_product_engine;  // from byte 108
  GlobalAdderTree global_adder_tree;    // from byte 168
  CommitSequencer commit_sequencer;     // from byte 196
  TransposeEngine transpose_engine;     // from byte 280
  VectorEngine vector_engine;           // from byte 284
  VectorEngineData vector_engine_data;  // from byte 368
  NPU_RECORD(RegisterMap, general_config, fetch_unit, dot_product_engine, global_adder_tree,
             commit_sequencer, transpose_engine, vector_engine, vector_engine_data)
};

// A register map to write, with the update marker of its vector-engine data
// words; 888 bytes.
struct RegisterMapHelper {
  RegisterMap inner;
  std::uint64_t vector_engine_data_updated = 0;
  NPU_RECORD(RegisterMapHelper, inner, vector_engine_data_updated)
};

// The tensor-DMA registers, 112 bytes. The network mask and the per-network
// offsets are 32-bit here, 64-bit in the load and store configurations.
struct TensorDMARegisterMap {
  std::uint32_t enabled_data_memory_network = 0;
  std::uint32_t sram_address_offset_per_data_memory_network = 0;
  std::uint32_t dram_address_offset_per_data_memory_network = 0;
  // The transfer size.
  std::uint32_t size = 0;
  std::array<std::uint16_t, 8> sram_limits{};
  std::array<std::uint32_t, 8> sram_strides{};
  std::array<std::uint16_t, 8> dram_limits{};
  std::array<std::uint32_t, 8> dram_strides{};
  NPU_RECORD(TensorDMARegisterMap, enabled_data_memory_network,
             sram_address_offset_per_data_memory_network,
             dram_address_offset_per_data_memory_network, size, sram_limits, sram_strides,
             dram_limits, dram_strides)
};

}  // namespace npu::isa::sfr::sorvan
