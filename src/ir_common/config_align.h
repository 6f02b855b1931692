#pragma once
// Alignment kinds and sizes that read the process-wide hardware configuration.
//
// Each kind answers its unit in bytes from `global_config()` on every call,
// so aligned numbers follow a replaced configuration and cache nothing:
//
//   auto n = utils::align::aligned_div<SramAccessAligned>(96);  // count 12 at 8 B
//   std::uint64_t bytes = utils::align::aligned_mul(*n);       // 96
//
// The aligned numbers themselves (AlignedNum, aligned_div, aligned_mul) are in
// utils/core/align.h, the rounding (align_up) in utils/core/integer.h.

#include <cstdint>
#include <expected>
#include <vector>

#include "utils/core/align.h"

namespace npu {

// `Config::sram_access_width`.
struct SramAccessAligned {
  static std::uint64_t alignment();
};
// `Config::mac_width`.
struct MacWidthAligned {
  static std::uint64_t alignment();
};
// `Config::total_dram_bulk_size` (size_dram_bulk x num_slices).
struct TotalDramBulkAligned {
  static std::uint64_t alignment();
};
// `Config::aligned_fetch_network_width`.
struct FetchNetworkAligned {
  static std::uint64_t alignment();
};
// `Config::fp_accumulation_width` x 4 bytes; the second generation only (the
// configuration stops on the first).
struct FpAccumulationAligned {
  static std::uint64_t alignment();
};
// `Config::ve_half_access_width` x 4 bytes.
struct VeHalfAccessAligned {
  static std::uint64_t alignment();
};
// `Config::scalar_alignment`.
struct ScalarAligned {
  static std::uint64_t alignment();
};

using SramAlignedNum = utils::AlignedNum<SramAccessAligned>;
using MacWidthAlignedNum = utils::AlignedNum<MacWidthAligned>;
using FetchNetworkAlignedNum = utils::AlignedNum<FetchNetworkAligned>;
using ScalarAlignedNum = utils::AlignedNum<ScalarAligned>;

// `n` rounded up to a multiple of `Config::mac_width`.
std::uint64_t align_to_mac_width(std::uint64_t n);
// `n` rounded up to a multiple of `Config::size_dram_bulk`.
std::uint64_t align_to_dram_bulk(std::uint64_t n);
// The bit width of a register-index field: ceil(log2(`Config::num_registers`)).
std::uint32_t register_index_width();

// A byte value as a count of SRAM access words: AlignmentError when it is not
// a multiple of the width, TryFromError beyond 30 bits.
std::expected<SramAlignedNum, utils::AlignError> to_sram_count(std::uint64_t bytes);
// The byte value of an SRAM count (overflow stops).
std::uint64_t sram_bytes(const SramAlignedNum& n);
// The byte value of a fetch-network count (overflow stops).
std::uint64_t fetch_network_bytes(const FetchNetworkAlignedNum& n);
// A byte value rounded up to `Config::scalar_alignment`, as a count of scalar
// units: TryFromError beyond 30 bits.
std::expected<ScalarAlignedNum, utils::AlignError> to_scalar_count_ceil(std::uint64_t bytes);
// Extends `bytes` with zeros to a multiple of `Config::scalar_alignment`; a
// length whose count exceeds 30 bits stops.
void pad_to_scalar_alignment(std::vector<std::uint8_t>& bytes);

// The fixed block sizes of the first generation's register map and its
// scratch buffers: 4 rounded up to `sram_access_width`, 44 (the snoop mask)
// and 84 (the commit sequencer) rounded up to `mac_width`.
std::uint64_t align_up_to_sram_access_width();
std::uint64_t snoop_mask_block_size();
std::uint64_t commit_sequencer_block_size();

}  // namespace npu
