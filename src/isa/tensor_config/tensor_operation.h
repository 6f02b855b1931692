#pragma once
// The configurations of the compute operations of the first generation's
// tensor unit, one record per kind of macro instruction: a full tensor
// operation, binary and unary vector operations, table lookup, the running
// maximum, reductions, broadcasting, direct fetch-to-commit copies and
// parallelogram slicing.

#include <array>
#include <cstdint>
#include <optional>

#include "isa/params/params.h"
#include "isa/params/vector_engine_config.h"
#include "utils/core/record.h"

namespace npu::isa {

// One enable bit per slice, 256 bits, stored as eight u32 words.
using SliceEnableBitmapMask = std::array<std::uint32_t, 8>;

// A full pass of the tensor unit: fetch, dot products, adder tree, vector
// engine, transpose and commit.
struct ExecuteTensorOperationConfig {
  FetchConfig fetch_config;
  ConvolutionalSequencerConfig convolutional_sequencer_config;
  GlobalAdderTreeConfig global_adder_tree_config;
  VectorEngineConfig vector_engine_config;
  TransposeConfig transpose_config;
  CommitConfig commit_config;
  std::uint8_t reg_read_size = 0;
  std::uint8_t dpe_spatial_config = 0;
  AccMode acc_mode = AccMode::Add;
  std::uint16_t dpe_temporal_config = 0;
  // The value the accumulators start from.
  std::int32_t acc_init_value = 0;
  NPU_RECORD(ExecuteTensorOperationConfig, fetch_config, convolutional_sequencer_config,
             global_adder_tree_config, vector_engine_config, transpose_config, commit_config,
             reg_read_size, dpe_spatial_config, acc_mode, dpe_temporal_config, acc_init_value)
};

// An element-wise operation of two SRAM operands on the vector engine.
struct ExecuteBinaryVectorOperationConfig {
  VectorEngineConfig vector_engine_config;
  std::uint32_t lhs_address = 0;
  std::uint32_t rhs_address = 0;
  std::uint32_t out_address = 0;
  std::uint32_t size = 0;
  std::int8_t lhs_zero_point = 0;
  std::int8_t rhs_zero_point = 0;
  std::uint32_t last_dim_size = 0;
  std::uint32_t lhs_slice_height = 0;
  std::uint32_t lhs_slice_channel = 0;
  std::uint32_t rhs_slice_height = 0;
  std::uint32_t rhs_slice_channel = 0;
  NPU_RECORD(ExecuteBinaryVectorOperationConfig, vector_engine_config, lhs_address, rhs_address,
             out_address, size, lhs_zero_point, rhs_zero_point, last_dim_size, lhs_slice_height,
             lhs_slice_channel, rhs_slice_height, rhs_slice_channel)
};

struct ExecuteUnaryVectorOperationConfig {
  FetchConfig fetch_config;
  VectorEngineConfig vector_engine_config;
  CommitConfig commit_config;
  std::optional<std::uint64_t> scratchpad_address;
  bool has_outer_partitions = false;
  NPU_RECORD(ExecuteUnaryVectorOperationConfig, fetch_config, vector_engine_config, commit_config,
             scratchpad_address, has_outer_partitions)
};

struct TableLookupConfig {
  FetchConfig fetch_config;
  VectorEngineConfig vector_engine_config;
  CommitConfig commit_config;
  // The size of the table.
  std::uint64_t size = 0;
  std::optional<std::uint64_t> scratchpad_address;
  bool has_outer_partitions = false;
  NPU_RECORD(TableLookupConfig, fetch_config, vector_engine_config, commit_config, size,
             scratchpad_address, has_outer_partitions)
};

// The running maximum, through the adder tree in maximum mode.
struct GetMaxConfig {
  FetchConfig fetch_config;
  GlobalAdderTreeConfig global_adder_tree_config;
  CommitConfig commit_config;
  std::uint64_t size = 0;
  NPU_RECORD(GetMaxConfig, fetch_config, global_adder_tree_config, commit_config, size)
};

struct ReduceTensorOperationConfig {
  FetchConfig fetch_config;
  GlobalAdderTreeConfig global_adder_tree_config;
  VectorEngineConfig vector_engine_config;
  CommitConfig commit_config;
  SliceEnableBitmapMask slice_enable_bitmap_mask{};
  NPU_RECORD(ReduceTensorOperationConfig, fetch_config, global_adder_tree_config,
             vector_engine_config, commit_config, slice_enable_bitmap_mask)
};

struct TensorBroadcastConfig {
  FetchConfig fetch_config;
  TransposeConfig transpose_config;
  CommitConfig commit_config;
  // The broadcast runs along the last dimension.
  bool last_dim_broadcast = false;
  NPU_RECORD(TensorBroadcastConfig, fetch_config, transpose_config, commit_config,
             last_dim_broadcast)
};

// Data fetched and committed without computation.
struct FetchDirectCommitConfig {
  FetchConfig fetch_config;
  CommitConfig commit_config;
  SliceEnableBitmapMask slice_enable_bitmap_mask{};
  NPU_RECORD(FetchDirectCommitConfig, fetch_config, commit_config, slice_enable_bitmap_mask)
};

struct ParallelogramSliceConfig {
  FetchConfig fetch_config;
  CommitConfig commit_config;
  // Always present here, unlike the optional field of the same name above.
  std::uint64_t scratchpad_address = 0;
  NPU_RECORD(ParallelogramSliceConfig, fetch_config, commit_config, scratchpad_address)
};

// The reset of the running maximum: its fetch side alone.
struct ResetMaxConfig {
  FetchConfig fetch_config;
  NPU_TUPLE(ResetMaxConfig, fetch_config)
};

}  // namespace npu::isa
