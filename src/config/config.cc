#include "config/config.h"

#include <type_traits>

#include "utils/core/checked.h"
#include "utils/core/integer.h"

namespace npu::config {

namespace {

[[noreturn]] void not_tessaryn() {
  panic_with("assertion failed: self.architecture_kind() == ArchitectureKind::Tessaryn");
}

constexpr std::uint32_t kOne[] = {1};
constexpr std::uint32_t kEight[] = {8};
constexpr std::uint32_t kEightToThirtyTwo[] = {8, 16, 24, 32};
constexpr std::uint32_t kEightToSixtyFour[] = {8, 16, 24, 32, 40, 48, 56, 64};
constexpr std::uint32_t kTableDupCounts[] = {1, 2, 4, 8};
constexpr std::uint32_t kFetchSizes[] = {1, 2, 4, 8, 16, 32};

}  // namespace

ArchitectureKind Config::architecture_kind() const {
  std::optional<ArchitectureKind> kind = architecture_kind_from_id(architecture_id);
  if (!kind) [[unlikely]]
    panic("invalid architecture id: {}", architecture_id);
  return *kind;
}

std::uint32_t Config::elements_per_8_bytes(std::uint32_t element_size) {
  if (element_size > 8) return 0;
  return checked_div(8u, element_size);
}

std::uint32_t Config::aligned_fetch_network_width() const {
  return checked_mul(sram_access_width, checked_div(fetch_network_width, sram_access_width));
}

std::uint32_t Config::mac_width_in_sram_words() const {
  return checked_div(mac_width, sram_access_width);
}

std::uint32_t Config::fetch_network_width_in_sram_words() const {
  return checked_div(fetch_network_width, sram_access_width);
}

std::uint32_t Config::te_io_width_in_sram_words() const {
  return checked_div(te_io_width, sram_access_width);
}

std::uint32_t Config::shift_register_width_in_sram_words() const {
  return checked_div(shift_register_width, sram_access_width);
}

std::uint32_t Config::sfr_io_width_in_sram_words() const {
  return static_cast<std::uint32_t>(utils::div_ceil(sfr_io_width, sram_access_width));
}

std::uint32_t Config::ve_access_width_in_sram_words() const {
  return checked_div(checked_mul(ve_max_access_width, word_bytes()), sram_access_width);
}

std::uint64_t Config::total_sram_size() const {
  return checked_mul<std::uint64_t>(size_actual_sram_slice, num_slices);
}

std::uint64_t Config::total_dram_bulk_size() const {
  return checked_mul<std::uint64_t>(size_dram_bulk, num_slices);
}

std::uint64_t Config::dram_bulk_bytes_per_pe() const {
  if (is_sorvan_like(architecture_kind())) return total_dram_bulk_size();
  return checked_mul<std::uint64_t>(num_slices, 128);
}

std::uint64_t Config::physical_page_size() const {
  return checked_div<std::uint64_t>(total_sram_size(), physical_pages);
}

std::uint64_t Config::total_register_file_size() const {
  return checked_mul<std::uint64_t>(num_slices, register_file_size);
}

std::uint64_t Config::ve_register_file_bytes() const {
  return checked_mul<std::uint64_t>(ve_register_file_size, word_bytes());
}

std::uint64_t Config::total_ve_register_file_bytes() const {
  return checked_mul<std::uint64_t>(num_slices, ve_register_file_bytes());
}

std::uint32_t Config::fp_accumulation_width() const {
  if (architecture_kind() != ArchitectureKind::Tessaryn) not_tessaryn();
  return fp_acc_width;
}

std::uint32_t Config::int_accumulation_width() const {
  return architecture_kind() == ArchitectureKind::Tessaryn ? int_acc_width : mac_width;
}

std::uint32_t Config::split_accumulation_width(std::uint64_t n) const {
  std::uint32_t width = int_accumulation_width();
  std::uint32_t half = width / 2;
  std::uint32_t quarter = width / 4;
  if (checked_rem<std::uint64_t>(n, half) == 0) return half;
  if (checked_rem<std::uint64_t>(n, quarter) == 0) return quarter;
  return half;
}

std::uint64_t Config::total_accumulator_size() const {
  return checked_mul<std::uint64_t>(mac_height, accumulator_size);
}

std::uint64_t Config::accumulator_size_per_split(std::uint64_t n) const {
  // mac_height / n is 0 exactly when mac_height < n.
  return checked_mul<std::uint64_t>(accumulator_size, checked_div<std::uint64_t>(mac_height, n));
}

std::pair<std::int32_t, std::int32_t> Config::shift_range_8() const {
  if (architecture_kind() != ArchitectureKind::Tessaryn) not_tessaryn();
  return {-7, 8};
}

std::pair<std::int32_t, std::int32_t> Config::shift_range_16() const {
  if (architecture_kind() != ArchitectureKind::Tessaryn) not_tessaryn();
  return {-15, 16};
}

std::pair<std::int32_t, std::int32_t> Config::shift_range_4() const {
  if (architecture_kind() != ArchitectureKind::Tessaryn) not_tessaryn();
  return {-3, 4};
}

std::span<const std::uint32_t> Config::supported_commit_in_sizes(std::uint64_t num_channels) const {
  ArchitectureKind kind = architecture_kind();
  if (is_sorvan_like(kind) && num_channels == 1) return kEight;
  if (kind == ArchitectureKind::Tessaryn && num_channels == 1) return kEightToThirtyTwo;
  if (kind == ArchitectureKind::Tessaryn && num_channels == 2) return kEightToSixtyFour;
  panic("invalid architecture kind and num_channels");
}

std::span<const std::uint32_t> Config::supported_commit_sizes() const {
  if (architecture_kind() == ArchitectureKind::Tessaryn) return kEightToThirtyTwo;
  return kEight;
}

std::span<const std::uint32_t> Config::supported_table_dup_counts() const {
  if (architecture_kind() == ArchitectureKind::Tessaryn) return kTableDupCounts;
  return kOne;
}

std::span<const std::uint32_t> Config::supported_fetch_sizes() const {
  if (is_sorvan_like(architecture_kind())) return kEight;
  return kFetchSizes;
}

InclusiveRange Config::words_per_packet_range() const {
  if (is_sorvan_like(architecture_kind())) return InclusiveRange{1, 6, false};
  return InclusiveRange{1, 65535, false};
}

std::uint32_t Config::sorvan_only_one() const {
  if (!is_sorvan_like(architecture_kind()))
    panic_with("assertion failed: self.architecture_kind().is_sorvan_like()");
  return 1;
}

std::uint32_t Config::transpose_row_width_limit() const {
  if (is_sorvan_like(architecture_kind())) return mac_width;
  return sub_fetch_network_width;
}

double Config::split_ratio(std::uint64_t n) const {
  if (!is_sorvan_like(architecture_kind())) return 1.0;
  return static_cast<double>(n) / static_cast<double>(checked_add<std::uint64_t>(n, 1));
}

std::uint32_t Config::slices_per_data_memory_network() const {
  return checked_div(num_slices, num_data_memory_networks);
}

std::uint32_t Config::slices_per_control_network() const {
  return checked_add(checked_div(num_slices, num_control_networks), num_control_networks);
}

std::uint32_t Config::dram_io_overhead_cycles() const {
  return checked_add(dram_io_lsu_issue_cycles, dram_io_wait_state_transition_cycles);
}

Result<void> Config::validate() const {
  if (num_pe < 1) return fail("invalid config: num_pe({}) should be at least 1", num_pe);
  if (!utils::is_pow2(num_slices))
    return fail("invalid config: num_slices({}) should be a power of two", num_slices);
  if (!utils::is_pow2(num_operands))
    return fail("invalid config: num_operands({}) should be a power of two", num_operands);
  if (mac_width % 4 != 0)
    return fail("invalid config: mac_width({}) should be a multiple of 4", mac_width);
  if (mac_width < 1 || mac_width > shift_register_width) {
    return fail("invalid config: mac_width({}) should be between 1 and shift_register_width({})",
                mac_width, shift_register_width);
  }
  if (sram_access_width < 1 || sram_access_width > mac_width) {
    return fail("invalid config: sram_access_width({}) should be between 1 and mac_width({})",
                sram_access_width, mac_width);
  }
  if (mac_width % sram_access_width != 0) {
    return fail("invalid config: mac_width({}) should be a multiple of sram_access_width({})",
                mac_width, sram_access_width);
  }
  if (!utils::is_pow2(mac_height))
    return fail("invalid config: mac_height({}) should be a power of two", mac_height);
  if (fetch_network_width < sram_access_width || fetch_network_width % sram_access_width != 0) {
    return fail(
        "invalid config: fetch_network_width({}) should be a positive multiple of "
        "sram_access_width({})",
        fetch_network_width, sram_access_width);
  }
  std::uint32_t mac_words = mac_width / sram_access_width;
  std::uint32_t fetch_words = fetch_network_width / sram_access_width;
  if (mac_words % fetch_words != 0) {
    return fail(
        "invalid config: mac_width / sram_access_width ({}) should be a multiple of "
        "fetch_network_width / sram_access_width ({})",
        mac_words, fetch_words);
  }
  if (num_data_memory_networks == 0 || num_slices % num_data_memory_networks != 0) {
    return fail(
        "invalid config: num_slices({}) should be a multiple of num_data_memory_networks({})",
        num_slices, num_data_memory_networks);
  }
  switch (architecture_id) {
    case 0:
    case 2:
    case 1000: {
      constexpr std::uint32_t limit = 1u << SORVAN_INSTRUCTION_ADDR_BIT_LEN;
      if (size_instruction_memory > limit) {
        return fail("invalid config: size_instruction_memory({}) should be at most {}",
                    size_instruction_memory, limit);
      }
      break;
    }
    case 1: {
      std::optional<std::uint64_t> address_space =
          physical_pages == 0
              ? std::nullopt
              : try_mul<std::uint64_t>(virtual_pages, size_actual_sram_slice / physical_pages);
      if (address_space != size_sram_slice_address_space) {
        return fail(
            "invalid config: virtual_pages({}) * (size_actual_sram_slice({}) / "
            "physical_pages({})) should equal size_sram_slice_address_space({})",
            virtual_pages, size_actual_sram_slice, physical_pages, size_sram_slice_address_space);
      }
      if (num_slices_per_pe == 0 || num_slices % num_slices_per_pe != 0) {
        return fail("invalid config: num_slices({}) should be a multiple of num_slices_per_pe({})",
                    num_slices, num_slices_per_pe);
      }
      break;
    }
    default:
      return fail("invalid architecture id: {}", architecture_id);
  }
  if (size_dram_bulk > max_dram_access_width) {
    return fail("invalid config: size_dram_bulk({}) should be at most max_dram_access_width({})",
                size_dram_bulk, max_dram_access_width);
  }
  return {};
}

namespace {

// How a compiled program's value of a field must relate to the device's (the
// last column of config_fields.def).
enum class Compatibility { Same, AtMost, MultipleOf, Ignored };

template <Compatibility rule, typename T>
Result<void> check_field(std::string_view name, const T& program, const T& device) {
  if constexpr (rule == Compatibility::Ignored) {
    return {};
  } else {
    static_assert(std::is_integral_v<T>, "only integer fields are compared");
    if constexpr (rule == Compatibility::AtMost) {
      if (program > device) return fail("{}: {} > {}", name, program, device);
    } else if constexpr (rule == Compatibility::MultipleOf) {
      if (device == 0 ? program != 0 : program % device != 0)
        return fail("{}: {} is not a multiple of {}", name, program, device);
    } else {
      if (program != device) return fail("{}: {} != {}", name, program, device);
    }
    return {};
  }
}

}  // namespace

Result<void> Config::check_compatible(const Config& program, const Config& device) {
  // The fields in declaration order; the first that fails is the error.
#define NPU_CONFIG_FIELD(name, type, required, default_value, compatibility) \
  NPU_TRY(check_field<Compatibility::compatibility>(#name, program.name, device.name));
#include "config/config_fields.def"
#undef NPU_CONFIG_FIELD
  return {};
}

}  // namespace npu::config
