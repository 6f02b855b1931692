#pragma once
// The loop nests through which the tensor unit's data-moving blocks walk
// memory: the hardware record `SequencerConfig` (up to eight counted loops
// with address strides, innermost first, and a base) and its unbounded working
// form `LoopNest`.

#include <cstdint>
#include <vector>

#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

// Trip counts, innermost first.
struct IterationConfig {
  std::vector<std::uint16_t> limits;
  NPU_RECORD(IterationConfig, limits)
};

// Base address and address steps, innermost first, one per limit.
template <typename Base>
struct Indexer {
  Base base = 0;
  std::vector<std::int32_t> strides;
  NPU_RECORD(Indexer, base, strides)
};

// Base is std::uint32_t for the SRAM-side sequencers, std::uint64_t for the
// DRAM side, std::uint8_t for the register sequencer.
template <typename Base>
struct SequencerConfig {
  IterationConfig iteration_config;
  Indexer<Base> indexer_config;
  NPU_RECORD(SequencerConfig, iteration_config, indexer_config)
};

// The working form: unbounded limits and strides, innermost first.
struct LoopNest {
  std::vector<std::uint64_t> limits;
  std::vector<std::int64_t> strides;
  std::int64_t base = 0;
  NPU_RECORD(LoopNest, limits, strides, base)
};

// The number of loops of a sequencer record.
inline constexpr std::size_t kSequencerEntries = 8;

// Narrows a nest to the hardware record: base + base_offset, the limits and
// strides filled up to eight entries with 1 and 0. Errors: "insufficient
// sequencer entries: required {}", "{} is too large for Limit", and the
// integer-conversion error for a base or a stride that does not fit.
template <typename Base>
Result<SequencerConfig<Base>> narrow_loop_nest(const LoopNest& nest, std::int64_t base_offset);

// The nest of a hardware record (limits zero-extended, strides sign-extended).
template <typename Base>
LoopNest widen_sequencer(const SequencerConfig<Base>& config);

}  // namespace npu
