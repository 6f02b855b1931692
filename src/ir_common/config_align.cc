#include "ir_common/config_align.h"

#include "config/global_config.h"
#include "utils/core/checked.h"

namespace npu {

namespace {
const config::Config& cfg() {
  return config::global_config();
}
}  // namespace

std::uint64_t SramAccessAligned::alignment() {
  return cfg().sram_access_width;
}
std::uint64_t MacWidthAligned::alignment() {
  return cfg().mac_width;
}
std::uint64_t TotalDramBulkAligned::alignment() {
  return cfg().total_dram_bulk_size();
}
std::uint64_t FetchNetworkAligned::alignment() {
  return cfg().aligned_fetch_network_width();
}
std::uint64_t FpAccumulationAligned::alignment() {
  return checked_mul<std::uint64_t>(cfg().fp_accumulation_width(), config::Config::word_bytes());
}
std::uint64_t VeHalfAccessAligned::alignment() {
  return checked_mul<std::uint64_t>(cfg().ve_half_access_width(), 4);
}
std::uint64_t ScalarAligned::alignment() {
  return cfg().scalar_alignment;
}

std::uint64_t align_to_mac_width(std::uint64_t n) {
  return utils::align_up(n, cfg().mac_width);
}
std::uint64_t align_to_dram_bulk(std::uint64_t n) {
  return utils::align_up(n, cfg().size_dram_bulk);
}
std::uint32_t register_index_width() {
  return utils::register_index_width(cfg().num_registers);
}

std::expected<SramAlignedNum, utils::AlignError> to_sram_count(std::uint64_t bytes) {
  return utils::align::aligned_div<SramAccessAligned>(bytes);
}
std::uint64_t sram_bytes(const SramAlignedNum& n) {
  return utils::align::aligned_mul(n);
}
std::uint64_t fetch_network_bytes(const FetchNetworkAlignedNum& n) {
  return utils::align::aligned_mul(n);
}
std::expected<ScalarAlignedNum, utils::AlignError> to_scalar_count_ceil(std::uint64_t bytes) {
  utils::UInt30 count = NPU_TRY(utils::align::aligned_div_ceil(bytes, ScalarAligned::alignment()));
  return ScalarAlignedNum{count};
}
void pad_to_scalar_alignment(std::vector<std::uint8_t>& bytes) {
  utils::align::pad_to_unit(bytes, ScalarAligned::alignment());
}

std::uint64_t align_up_to_sram_access_width() {
  return utils::align_up(4, cfg().sram_access_width);
}
std::uint64_t snoop_mask_block_size() {
  return utils::align_up(44, cfg().mac_width);
}
std::uint64_t commit_sequencer_block_size() {
  return utils::align_up(84, cfg().mac_width);
}

}  // namespace npu
