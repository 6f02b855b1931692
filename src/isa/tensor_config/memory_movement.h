#pragma once
// The configurations of the macro instructions of the first generation that
// move tensor data: repartitioning between slices, loads from DRAM into SRAM,
// stores from SRAM into DRAM, moves inside SRAM or into instruction memory,
// and transposing moves. The transfers on the data-memory networks name the
// networks that take part, the address step from one network to the next,
// and the completion tag a later wait instruction refers to.

#include <cstdint>
#include <variant>

#include "isa/operands.h"
#include "isa/params/params.h"
#include "utils/core/record.h"

namespace npu::isa {

// Moves a tensor between SRAM slices in a new partitioning.
struct RepartitionConfig {
  SramSequencerConfig fetch_sequencer_config;
  // Base addresses walked along the height and along the channels.
  AddressRange<std::uint32_t> fetch_height_base_range;
  AddressRange<std::uint32_t> fetch_channel_base_range;
  // The SRAM blocks of the slice bitmaps that snoop the data, and those of
  // the commit sequencer.
  AddressRange<SramAlignedNum> snoop_slice_bitmaps;
  AddressRange<SramAlignedNum> commit_sequencer_config;
  std::uint8_t last_dim = 0;
  std::uint8_t last_dim_rightmost_valid_count = 0;
  NPU_RECORD(RepartitionConfig, fetch_sequencer_config, fetch_height_base_range,
             fetch_channel_base_range, snoop_slice_bitmaps, commit_sequencer_config, last_dim,
             last_dim_rightmost_valid_count)
};

// DMA from DRAM into SRAM.
struct LoadTensorMemoryConfig {
  DramSequencerConfig read_dram_sequencer_config;
  SramSequencerConfig write_sram_sequencer_config;
  std::uint64_t enabled_data_memory_network = 0;
  std::uint64_t sram_address_offset_per_data_memory_network = 0;
  std::uint64_t dram_address_offset_per_data_memory_network = 0;
  CompletionId completion_id;
  NPU_RECORD(LoadTensorMemoryConfig, read_dram_sequencer_config, write_sram_sequencer_config,
             enabled_data_memory_network, sram_address_offset_per_data_memory_network,
             dram_address_offset_per_data_memory_network, completion_id)
};

// DMA from SRAM into DRAM.
struct StoreTensorMemoryConfig {
  SramSequencerConfig read_sram_sequencer_config;
  DramSequencerConfig write_dram_sequencer_config;
  std::uint64_t enabled_data_memory_network = 0;
  std::uint64_t sram_address_offset_per_data_memory_network = 0;
  std::uint64_t dram_address_offset_per_data_memory_network = 0;
  CompletionId completion_id;
  NPU_RECORD(StoreTensorMemoryConfig, read_sram_sequencer_config, write_dram_sequencer_config,
             enabled_data_memory_network, sram_address_offset_per_data_memory_network,
             dram_address_offset_per_data_memory_network, completion_id)
};

// The destination memory of a move.
enum class MoveTensorKind : std::uint8_t { ToInstMem, ToDataMem };
NPU_ENUM(MoveTensorKind, ToInstMem, ToDataMem)

// DMA out of SRAM into SRAM or into instruction memory.
struct MoveTensorMemoryConfig {
  MoveTensorKind move_tensor_kind = MoveTensorKind::ToInstMem;
  SramSequencerConfig read_sram_sequencer_config;
  SramSequencerConfig write_sram_sequencer_config;
  std::uint64_t enabled_data_memory_network = 0;
  std::uint64_t src_address_offset_per_data_memory_network = 0;
  std::uint64_t dest_address_offset_per_data_memory_network = 0;
  CompletionId completion_id;
  NPU_RECORD(MoveTensorMemoryConfig, move_tensor_kind, read_sram_sequencer_config,
             write_sram_sequencer_config, enabled_data_memory_network,
             src_address_offset_per_data_memory_network,
             dest_address_offset_per_data_memory_network, completion_id)
};

// Where transposed data goes.
struct BroadcastTypeAddress {
  struct Direct {
    NPU_RECORD(Direct)
  };
  struct Transpose {
    std::uint64_t inner_partitions = 0;
    NPU_RECORD(Transpose, inner_partitions)
  };
  struct Custom {
    SramAlignedNum snoop_bitmap;
    NPU_RECORD(Custom, snoop_bitmap)
  };

  std::variant<Direct, Transpose, Custom> value;
  NPU_TRANSPARENT(BroadcastTypeAddress, value)
};

struct TransposeTensorMemoryConfig {
  SramSequencerConfig fetch_sequencer_config;
  SramSequencerConfig commit_sequencer_config;
  TransposeConfig fetch_column_config;
  BroadcastTypeAddress broadcast_type_address;
  NPU_RECORD(TransposeTensorMemoryConfig, fetch_sequencer_config, commit_sequencer_config,
             fetch_column_config, broadcast_type_address)
};

}  // namespace npu::isa
