#pragma once
// The parameter records of the first generation's tensor unit, from which the
// tensor configurations of macro instructions are built: the loop nests of
// the fetch and commit sides, the fetch network, the global adder tree, the
// transpose engine, the dot-product engine's convolutional sequencer, address
// ranges and the load of the tensor register file.
//
// Every record is stored as its fields in declaration order, enums as their
// u32 declaration index; nothing carries a count or a length of its own.

#include <cstdint>
#include <vector>

#include "ir_common/access/sequencer.h"
#include "ir_common/config_align.h"
#include "utils/core/record.h"

namespace npu::isa {

// A loop nest over SRAM: the indexer's base is a 32-bit address. Stored with
// no loops it takes 20 bytes.
using SramSequencerConfig = SequencerConfig<std::uint32_t>;
// A loop nest over DRAM: the indexer's base is a 64-bit address (24 bytes
// with no loops).
using DramSequencerConfig = SequencerConfig<std::uint64_t>;

// ---- commit side ------------------------------------------------------------

struct CommitSequencerConfig {
  SramSequencerConfig sequencer_config;
  NPU_RECORD(CommitSequencerConfig, sequencer_config)
};

// The commit side of an operation; stored exactly like one sequencer.
struct CommitConfig {
  CommitSequencerConfig commit_sequencer_config;
  NPU_RECORD(CommitConfig, commit_sequencer_config)
};

// ---- fetch side -------------------------------------------------------------

// Padding of the last fetch.
enum class FetchPadMode : std::uint8_t { None, Zero, Valid };
NPU_ENUM(FetchPadMode, None, Zero, Valid)

// How the fetch unit walks memory.
struct FetchSequencerConfig {
  SramSequencerConfig sequencer_config;
  // The index of the width loop.
  std::uint8_t width_dim = 0;
  FetchPadMode fetch_with_pad = FetchPadMode::None;
  // Valid elements in the rightmost fetch.
  std::uint8_t rightmost_fetch_valid_count = 0;
  // Zero points in use, at most 2.
  std::uint8_t num_zero_points = 0;
  std::int8_t first_zero_point = 0;
  std::int8_t second_zero_point = 0;
  NPU_RECORD(FetchSequencerConfig, sequencer_config, width_dim, fetch_with_pad,
             rightmost_fetch_valid_count, num_zero_points, first_zero_point, second_zero_point)
};

// How the fetch network spreads packets over the slices.
enum class BroadcastMode : std::uint8_t {
  DirectCast,
  Broadcast,
  InterleavedBroadcast,
  TensorBoundaryUpwardCast,
  TensorBoundaryDownwardCast,
  TransposeCast,
  Custom,
};
NPU_ENUM(BroadcastMode, DirectCast, Broadcast, InterleavedBroadcast, TensorBoundaryUpwardCast,
         TensorBoundaryDownwardCast, TransposeCast, Custom)

// How fetched words are distributed (14 bytes stored).
struct FetchNetworkConfig {
  // The size of the outermost fetch loop.
  std::uint16_t outer_dim0_size = 0;
  // Fetch words per network packet.
  std::uint64_t words_per_packet = 0;
  BroadcastMode broadcast_config = BroadcastMode::DirectCast;
  NPU_RECORD(FetchNetworkConfig, outer_dim0_size, words_per_packet, broadcast_config)
};

// The fetch side of an operation.
struct FetchConfig {
  FetchSequencerConfig fetch_sequencer_config;
  FetchNetworkConfig fetch_network_config;
  NPU_RECORD(FetchConfig, fetch_sequencer_config, fetch_network_config)
};

// ---- adder tree and transpose engine ---------------------------------------------

// Accumulation by addition or by maximum.
enum class AccMode : std::uint8_t { Add, Max };
NPU_ENUM(AccMode, Add, Max)

struct GlobalAdderTreeConfig {
  AccMode acc_mode = AccMode::Add;
  // The tree merges groups of 2^spatial_config slices.
  std::uint32_t spatial_config = 0;
  // Its addresses are partition indices inside one merge group.
  SramSequencerConfig sequencer_config;
  NPU_RECORD(GlobalAdderTreeConfig, acc_mode, spatial_config, sequencer_config)
};

// The transpose engine (11 bytes stored).
struct TransposeConfig {
  // Bytes of one incoming row.
  std::uint8_t fetch_in_row_width = 0;
  std::uint8_t fetch_in_rows = 0;
  // Rows written per transpose; 0 when the engine does no work.
  std::uint8_t fetch_out_rows = 0;
  std::uint64_t data_size_in_bits = 0;
  NPU_RECORD(TransposeConfig, fetch_in_row_width, fetch_in_rows, fetch_out_rows, data_size_in_bits)
};

// ---- the dot-product engine's loop nest ------------------------------------------

struct FeedControllerConfig {
  std::uint8_t init_shift = 0;
  std::uint8_t shift = 0;
  std::uint8_t shift_dim = 0;
  // The first loop (innermost first) at which the feed advances.
  std::uint8_t pop_dim = 0;
  NPU_RECORD(FeedControllerConfig, init_shift, shift, shift_dim, pop_dim)
};

struct LoopEntryConfig {
  IterationConfig iteration_config;
  FeedControllerConfig feed_ctl_config;
  Indexer<std::uint32_t> register_index_config;
  Indexer<std::uint32_t> accumulator_index_config;
  std::uint8_t mac_rows = 0;
  NPU_RECORD(LoopEntryConfig, iteration_config, feed_ctl_config, register_index_config,
             accumulator_index_config, mac_rows)
};

// The loop nest of the dot-product side of a tensor operation.
struct ConvolutionalSequencerConfig {
  // How many times the whole entry list runs.
  std::uint32_t iteration = 0;
  std::vector<LoopEntryConfig> entries;
  bool iteration_dim_is_last_dim = false;
  std::uint8_t mac_rows = 0;
  NPU_RECORD(ConvolutionalSequencerConfig, iteration, entries, iteration_dim_is_last_dim, mac_rows)
};

// ---- addresses and the tensor register file ----------------------------------------

// A strided range of addresses; 12 bytes stored for both address types in use
// (std::uint32_t and SramAlignedNum).
template <typename T>
struct AddressRange {
  T base{};
  // The end of the range.
  T limit{};
  // The distance between successive addresses.
  T step{};
  NPU_RECORD(AddressRange, base, limit, step)
};

// Offsets in the tensor register file and in the fetched data.
struct DataRfOffset {
  std::uint16_t rf_offset = 0;
  std::uint16_t data_offset = 0;
  NPU_RECORD(DataRfOffset, rf_offset, data_offset)
};

// Sizes written to the register file and fetched.
struct FetchWriteSize {
  std::uint16_t rf_size = 0;
  std::uint16_t fetch_size = 0;
  NPU_RECORD(FetchWriteSize, rf_size, fetch_size)
};

// A load of the tensor register file: what the register operands of a
// `LoadRegisterFile` instruction hold.
struct LoadTensorRegisterFileConfig {
  // The SRAM address fetched from.
  SramAlignedNum source;
  DataRfOffset data_rf_offset;
  FetchWriteSize fetch_write_size;
  std::uint32_t partition_distance = 0;
  std::int8_t zero_point = 0;
  NPU_RECORD(LoadTensorRegisterFileConfig, source, data_rf_offset, fetch_write_size,
             partition_distance, zero_point)
};

}  // namespace npu::isa
