#pragma once
// The hardware configuration of one NPU.
//
// `Config` is a plain record of 50 fields in a fixed C layout of 216 bytes
// (49 unsigned 32-bit values, `size_dram` as an unsigned 64-bit value and
// `version` as three 32-bit values, then 4 bytes of padding). The device
// library fills the same layout in place, and `get_npu_spec` of the C
// interface hands it out directly, so the field order and widths never change.
//
// The fields are listed once, in config_fields.def, with their types, their
// defaults and how the YAML form and the compatibility check treat them; the
// members, the record's field list, the YAML reading and the layout check of
// the C record all derive from that table. The YAML form is a mapping from
// field name to value; the first 42 fields are required, the last eight take
// their defaults. Most code reads the process-wide copy through
// `global_config()` (global_config.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "config/architecture_kind.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace YAML {
class Node;
}

namespace npu::config {

// A built-in configuration (presets.h).
enum class Preset : int;

// The largest instruction memory a first-generation chip addresses:
// 2 to the power SORVAN_INSTRUCTION_ADDR_BIT_LEN bytes.
inline constexpr std::uint32_t SORVAN_INSTRUCTION_ADDR_BIT_LEN = 20;

// The configuration format version this library reads: a file must have the
// same major version and no newer minor version.
inline constexpr std::array<std::uint32_t, 3> CONFIG_FORMAT_VERSION = {1, 0, 0};

// A closed range of unsigned values, start to end inclusive.
struct InclusiveRange {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  bool exhausted = false;
  NPU_RECORD(InclusiveRange, start, end, exhausted)

  constexpr bool contains(std::uint64_t value) const {
    return !exhausted && start <= value && value <= end;
  }
};

// The value types of the fields, under the names the table
// (config_fields.def) and the YAML messages use.
namespace field_type {
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using u32x3 = std::array<std::uint32_t, 3>;
}  // namespace field_type

namespace config_detail {
// Whether the YAML form requires each field, in declaration order.
inline constexpr bool kRequired[] = {
#define NPU_CONFIG_FIELD(name, type, required, ...) required != 0,
#include "config/config_fields.def"
#undef NPU_CONFIG_FIELD
};
constexpr std::size_t required_field_count() {
  std::size_t count = 0;
  for (bool required : kRequired) count += required;
  return count;
}
}  // namespace config_detail

struct Config {
  // The number of fields, and of those the YAML form requires (the leading
  // ones, `num_pe` to `valid_length`).
  static constexpr std::size_t kFieldCount = std::size(config_detail::kRequired);
  static constexpr std::size_t kRequiredFieldCount = config_detail::required_field_count();

  // ---- generation -------------------------------------------------------

  // The kind of `architecture_id`; an unknown id stops with
  // "invalid architecture id: <id>".
  ArchitectureKind architecture_kind() const;

  // ---- constants --------------------------------------------------------

  // Entries of one lookup table.
  static constexpr std::uint32_t lookup_table_size() { return 256; }
  // Bytes of a data word.
  static constexpr std::uint32_t word_bytes() { return 4; }
  // 8 / size for element sizes up to 8 bytes, 0 above; a size of 0 stops.
  static std::uint32_t elements_per_8_bytes(std::uint32_t element_size);

  // ---- widths in SRAM words (a zero `sram_access_width` stops) ----------

  // `fetch_network_width` rounded down to a whole number of SRAM words, in bytes.
  std::uint32_t aligned_fetch_network_width() const;
  // The register-file path's name for `aligned_fetch_network_width`.
  std::uint32_t rf_words_width() const { return aligned_fetch_network_width(); }
  std::uint32_t mac_width_in_sram_words() const;
  std::uint32_t fetch_network_width_in_sram_words() const;
  // SRAM words of one register-file packet: the fetch network's width in words.
  std::uint32_t register_file_words_per_packet() const {
    return fetch_network_width_in_sram_words();
  }
  std::uint32_t te_io_width_in_sram_words() const;
  std::uint32_t shift_register_width_in_sram_words() const;
  // Rounded up.
  std::uint32_t sfr_io_width_in_sram_words() const;
  // `ve_max_access_width` 32-bit lanes in SRAM words.
  std::uint32_t ve_access_width_in_sram_words() const;

  // ---- sizes over all slices ----------------------------------------------

  // `size_actual_sram_slice` × `num_slices`.
  std::uint64_t total_sram_size() const;
  // `size_dram_bulk` × `num_slices`.
  std::uint64_t total_dram_bulk_size() const;
  // The DRAM granularity of one processing element: `size_dram_bulk` ×
  // `num_slices` on the Sorvan-like kinds, `num_slices` × 128 on Tessaryn.
  std::uint64_t dram_bulk_bytes_per_pe() const;
  // `total_sram_size` / `physical_pages`; zero pages stop.
  std::uint64_t physical_page_size() const;
  // `num_slices` × `register_file_size`.
  std::uint64_t total_register_file_size() const;
  // Bytes of one slice's vector register file: `ve_register_file_size` × 4.
  std::uint64_t ve_register_file_bytes() const;
  // `num_slices` × `ve_register_file_bytes`.
  std::uint64_t total_ve_register_file_bytes() const;

  // ---- vector engine --------------------------------------------------------

  std::uint32_t ve_half_access_width() const { return ve_max_access_width >> 1; }

  // ---- accumulation ---------------------------------------------------------

  // `fp_acc_width`; Tessaryn only.
  std::uint32_t fp_accumulation_width() const;
  // `int_acc_width` on Tessaryn, `mac_width` on the Sorvan-like kinds.
  std::uint32_t int_accumulation_width() const;
  // With w = `int_accumulation_width`: w / 2 when n is a multiple of w / 2,
  // else w / 4 when n is a multiple of w / 4, else w / 2.
  std::uint32_t split_accumulation_width(std::uint64_t n) const;
  // `mac_height` × `accumulator_size`.
  std::uint64_t total_accumulator_size() const;
  // 0 when `mac_height` < n, else `accumulator_size` × (`mac_height` / n);
  // n = 0 stops.
  std::uint64_t accumulator_size_per_split(std::uint64_t n) const;
  // 1 to `mac_height`.
  InclusiveRange mac_height_option() const { return InclusiveRange{1, mac_height, false}; }
  InclusiveRange mac_height_range() const { return mac_height_option(); }
  // The shift ranges of the 8-, 16- and 4-bit accumulation classes; Tessaryn
  // only.
  std::pair<std::int32_t, std::int32_t> shift_range_8() const;
  std::pair<std::int32_t, std::int32_t> shift_range_16() const;
  std::pair<std::int32_t, std::int32_t> shift_range_4() const;

  // ---- per-generation capabilities ------------------------------------------

  // Commit input sizes in bytes for a channel count: [8] for one channel on
  // the Sorvan-like kinds; [8, 16, 24, 32] for one and [8, .., 64] for two
  // channels on Tessaryn; anything else stops.
  std::span<const std::uint32_t> supported_commit_in_sizes(std::uint64_t num_channels) const;
  // [8, 16, 24, 32] on Tessaryn, [8] otherwise.
  std::span<const std::uint32_t> supported_commit_sizes() const;
  // The sub context's commit size: `sram_access_width`.
  std::uint32_t sub_commit_size() const { return sram_access_width; }
  // [1, 2, 4, 8] on Tessaryn, [1] otherwise.
  std::span<const std::uint32_t> supported_table_dup_counts() const;
  // [8] on the Sorvan-like kinds, [1, 2, 4, 8, 16, 32] on Tessaryn.
  std::span<const std::uint32_t> supported_fetch_sizes() const;
  // 1 to 6 on the Sorvan-like kinds, 1 to 65535 on Tessaryn.
  InclusiveRange words_per_packet_range() const;
  // 1 on the Sorvan-like kinds; stops on Tessaryn.
  std::uint32_t sorvan_only_one() const;
  // The widest transpose input row: `mac_width` on the Sorvan-like kinds,
  // `sub_fetch_network_width` on Tessaryn.
  std::uint32_t transpose_row_width_limit() const;
  // n / (n + 1) on the Sorvan-like kinds, 1 on Tessaryn.
  double split_ratio(std::uint64_t n) const;

  // ---- networks and timing --------------------------------------------------

  // `num_slices` / `num_data_memory_networks`.
  std::uint32_t slices_per_data_memory_network() const;
  // `num_slices` / `num_control_networks` + `num_control_networks`.
  std::uint32_t slices_per_control_network() const;
  // `dram_io_lsu_issue_cycles` + `dram_io_wait_state_transition_cycles`.
  std::uint32_t dram_io_overhead_cycles() const;

  // ---- checks ---------------------------------------------------------------

  // The consistency rules every process-wide configuration must meet.
  Result<void> validate() const;
  // Whether a program compiled for `program` may run on `device`: the
  // device must have at least the program's processing elements, registers,
  // operands, tasks and instruction memory, an `io_alignment` that divides the
  // program's, and the same value in every field that shapes the compiled
  // code. The error names the first offending field.
  static Result<void> check_compatible(const Config& program, const Config& device);

  // ---- YAML form --------------------------------------------------------------

  // Reads the record from a mapping of field names (or a sequence of the
  // field values in declaration order).
  static Result<Config> from_yaml(const YAML::Node& node);
  // Parses one YAML document and reads it as above.
  static Result<Config> from_yaml_text(std::string_view text);
  // A mapping with all 50 fields in declaration order.
  YAML::Node to_yaml() const;
  std::string to_yaml_text() const;

  // ---- loading ----------------------------------------------------------------

  // The shared record of a built-in configuration, parsed on first use and
  // kept until the process ends. A text that does not parse stops with
  // "fail to embed <file name>: <reader's error>".
  static const Config& from_preset(Preset preset);

  // Reads `text` as the path of a configuration file laid over the "sorvan"
  // preset; when that fails, looks it up as an npu id (presets.h).
  static Result<Config> from_npu_id_or_file(std::string_view text);
  // The configuration the process starts with: from `NPU_GLOBAL_CONFIG_PATH`,
  // else `NVP_CONFIG_PATH`, else a copy of the "sorvan" preset; validated.
  static Result<Config> try_load_global();
  // The same; an error stops.
  static Config load_global();

  // ---- fields -----------------------------------------------------------------
  // Declared last, from the table; each starts with its default value.
#define NPU_CONFIG_FIELD(name, type, required, default_value, compatibility) \
  field_type::type name = field_type::type{default_value};
#include "config/config_fields.def"
#undef NPU_CONFIG_FIELD

  // The record facility's field list, from the table.
  NPU_RECORD_TABLE_BEGIN(Config)
#define NPU_CONFIG_FIELD(name, ...) NPU_RECORD_TABLE_FIELD(Config, name)
#include "config/config_fields.def"
#undef NPU_CONFIG_FIELD
  NPU_RECORD_TABLE_END(Config)
};

static_assert(sizeof(Config) == 216, "Config has the device library's 216-byte layout");
static_assert(std::is_standard_layout_v<Config>);

}  // namespace npu::config
