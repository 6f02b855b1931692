#include "config/presets.h"

#include <mutex>
#include <tuple>

#include "utils/core/error.h"

namespace npu::config {

namespace {

// The preset texts. Each holds one key per line; `version` is a block
// sequence of major, minor and patch. Keys a text leaves out take the
// defaults of the `Config` YAML form.

// "sorvan", made from "sorvan.yaml".
constexpr std::string_view kSorvan = R"yaml(version:
- 1
- 0
- 0
num_pe: 2
num_registers: 32
size_dram: 17179869184
size_dram_bulk: 32
size_actual_sram_slice: 262144
size_sram_slice_address_space: 1048576
size_instruction_memory: 262144
num_operands: 4
scalar_alignment: 4
io_alignment: 64
num_tasks: 7
operand_queue_depth: 12
hop_cycles: 2
ctrl_delay: 2
shift_register_width: 48
gat_data_width: 2
gat_hop_cycles: 3
num_slices: 64
mac_width: 32
mac_height: 4
num_table_ports: 2
sram_access_width: 8
register_file_size: 8192
accumulator_size: 4
ve_register_file_size: 128
ve_max_access_width: 2
warmup_base: 20
fetch_network_width: 16
sfr_io_width: 4
te_io_width: 8
completion_tag_width: 5
io_queue_depth: 3
profiling_frequency_in_mhz: 1000
num_control_networks: 4
num_data_memory_networks: 4
tu_wait_completion_cycles: 0
architecture_id: 0
dram_io_lsu_issue_cycles: 22
dram_io_wait_state_transition_cycles: 3
max_dram_bandwidth_per_pe: 32
valid_length: 184
num_slices_per_pe: 64
)yaml";

// "sorvan-2pe", made from "sorvan-2pe.yaml".
constexpr std::string_view kSorvan2pe = R"yaml(version:
- 1
- 0
- 0
num_pe: 1
num_registers: 32
size_dram: 17179869184
size_dram_bulk: 32
size_actual_sram_slice: 262144
size_sram_slice_address_space: 1048576
size_instruction_memory: 262144
num_operands: 4
scalar_alignment: 4
io_alignment: 64
num_tasks: 7
operand_queue_depth: 12
hop_cycles: 2
ctrl_delay: 2
shift_register_width: 48
gat_data_width: 2
gat_hop_cycles: 3
num_slices: 128
mac_width: 32
mac_height: 4
num_table_ports: 2
sram_access_width: 8
register_file_size: 8192
accumulator_size: 4
ve_register_file_size: 128
ve_max_access_width: 2
warmup_base: 20
fetch_network_width: 16
sfr_io_width: 4
te_io_width: 8
completion_tag_width: 5
io_queue_depth: 3
profiling_frequency_in_mhz: 1000
num_control_networks: 8
num_data_memory_networks: 8
tu_wait_completion_cycles: 300
architecture_id: 0
dram_io_lsu_issue_cycles: 22
dram_io_wait_state_transition_cycles: 3
max_dram_bandwidth_per_pe: 32
valid_length: 184
num_slices_per_pe: 64
)yaml";

// "sorvan-b0", made from "sorvan.yaml".
constexpr std::string_view kSorvanB0 = R"yaml(version:
- 1
- 0
- 0
num_pe: 2
num_registers: 32
size_dram: 17179869184
size_dram_bulk: 32
size_actual_sram_slice: 262144
size_sram_slice_address_space: 1048576
size_instruction_memory: 262144
num_operands: 8
scalar_alignment: 4
io_alignment: 64
num_tasks: 1
operand_queue_depth: 32
hop_cycles: 2
ctrl_delay: 2
shift_register_width: 48
gat_data_width: 2
gat_hop_cycles: 3
num_slices: 64
mac_width: 32
mac_height: 4
num_table_ports: 2
sram_access_width: 8
register_file_size: 8192
accumulator_size: 4
ve_register_file_size: 128
ve_max_access_width: 2
warmup_base: 20
fetch_network_width: 16
sfr_io_width: 4
te_io_width: 8
completion_tag_width: 5
io_queue_depth: 7
profiling_frequency_in_mhz: 1000
num_control_networks: 4
num_data_memory_networks: 4
tu_wait_completion_cycles: 0
architecture_id: 2
dram_io_lsu_issue_cycles: 22
dram_io_wait_state_transition_cycles: 3
max_dram_bandwidth_per_pe: 32
valid_length: 184
max_dram_access_width: 256
num_slices_per_pe: 64
)yaml";

// "sorvan-b0-2pe", made from "sorvan-2pe.yaml".
constexpr std::string_view kSorvanB02pe = R"yaml(version:
- 1
- 0
- 0
num_pe: 1
num_registers: 32
size_dram: 17179869184
size_dram_bulk: 32
size_actual_sram_slice: 262144
size_sram_slice_address_space: 1048576
size_instruction_memory: 262144
num_operands: 8
scalar_alignment: 4
io_alignment: 64
num_tasks: 1
operand_queue_depth: 32
hop_cycles: 2
ctrl_delay: 2
shift_register_width: 48
gat_data_width: 2
gat_hop_cycles: 3
num_slices: 128
mac_width: 32
mac_height: 4
num_table_ports: 2
sram_access_width: 8
register_file_size: 8192
accumulator_size: 4
ve_register_file_size: 128
ve_max_access_width: 2
warmup_base: 20
fetch_network_width: 16
sfr_io_width: 4
te_io_width: 8
completion_tag_width: 5
io_queue_depth: 7
profiling_frequency_in_mhz: 1000
num_control_networks: 8
num_data_memory_networks: 8
tu_wait_completion_cycles: 300
architecture_id: 2
dram_io_lsu_issue_cycles: 22
dram_io_wait_state_transition_cycles: 3
max_dram_bandwidth_per_pe: 32
valid_length: 184
max_dram_access_width: 256
num_slices_per_pe: 64
)yaml";

// "tessaryn", made from "tessaryn.yaml".
constexpr std::string_view kTessaryn = R"yaml(version:
- 1
- 0
- 3
num_pe: 8
num_registers: 64
size_dram: 17179869184
size_dram_bulk: 8
size_actual_sram_slice: 524288
size_sram_slice_address_space: 4194304
size_instruction_memory: 1073741824
num_operands: 4
scalar_alignment: 4
io_alignment: 64
num_tasks: 64
operand_queue_depth: 12
hop_cycles: 2
ctrl_delay: 2
shift_register_width: 96
gat_data_width: 8
gat_hop_cycles: 3
num_slices: 64
mac_width: 64
mac_height: 8
num_table_ports: 16
sram_access_width: 8
register_file_size: 65536
accumulator_size: 4
ve_register_file_size: 2048
ve_max_access_width: 8
warmup_base: 20
fetch_network_width: 32
sfr_io_width: 8
te_io_width: 8
completion_tag_width: 5
io_queue_depth: 32
profiling_frequency_in_mhz: 1000
num_control_networks: 2
num_data_memory_networks: 2
tu_wait_completion_cycles: 0
architecture_id: 1
dram_io_lsu_issue_cycles: 22
dram_io_wait_state_transition_cycles: 3
max_dram_bandwidth_per_pe: 256
valid_length: 216
int_acc_width: 32
fp_acc_width: 32
sub_fetch_network_width: 32
ve_register_file_cache_size: 1024
physical_pages: 16
virtual_pages: 128
max_dram_access_width: 256
num_slices_per_pe: 64
)yaml";

// "tessaryn-2pe", made from "tessaryn-2pe.yaml".
constexpr std::string_view kTessaryn2pe = R"yaml(version:
- 1
- 0
- 3
num_pe: 8
num_registers: 64
size_dram: 17179869184
size_dram_bulk: 8
size_actual_sram_slice: 524288
size_sram_slice_address_space: 4194304
size_instruction_memory: 1073741824
num_operands: 4
scalar_alignment: 4
io_alignment: 64
num_tasks: 64
operand_queue_depth: 12
hop_cycles: 2
ctrl_delay: 2
shift_register_width: 96
gat_data_width: 8
gat_hop_cycles: 3
num_slices: 128
mac_width: 64
mac_height: 8
num_table_ports: 16
sram_access_width: 8
register_file_size: 65536
accumulator_size: 4
ve_register_file_size: 2048
ve_max_access_width: 8
warmup_base: 20
fetch_network_width: 32
sfr_io_width: 8
te_io_width: 8
completion_tag_width: 5
io_queue_depth: 32
profiling_frequency_in_mhz: 1000
num_control_networks: 4
num_data_memory_networks: 4
tu_wait_completion_cycles: 0
architecture_id: 1
dram_io_lsu_issue_cycles: 22
dram_io_wait_state_transition_cycles: 3
max_dram_bandwidth_per_pe: 512
valid_length: 216
int_acc_width: 32
fp_acc_width: 32
sub_fetch_network_width: 32
ve_register_file_cache_size: 1024
physical_pages: 16
virtual_pages: 128
max_dram_access_width: 256
num_slices_per_pe: 64
)yaml";

// "tessaryn-4pe", made from "tessaryn-4pe.yaml".
constexpr std::string_view kTessaryn4pe = R"yaml(version:
- 1
- 0
- 3
num_pe: 8
num_registers: 64
size_dram: 17179869184
size_dram_bulk: 8
size_actual_sram_slice: 524288
size_sram_slice_address_space: 4194304
size_instruction_memory: 1073741824
num_operands: 4
scalar_alignment: 4
io_alignment: 64
num_tasks: 64
operand_queue_depth: 12
hop_cycles: 2
ctrl_delay: 2
shift_register_width: 96
gat_data_width: 8
gat_hop_cycles: 3
num_slices: 256
mac_width: 64
mac_height: 8
num_table_ports: 16
sram_access_width: 8
register_file_size: 65536
accumulator_size: 4
ve_register_file_size: 2048
ve_max_access_width: 8
warmup_base: 20
fetch_network_width: 32
sfr_io_width: 8
te_io_width: 8
completion_tag_width: 5
io_queue_depth: 32
profiling_frequency_in_mhz: 1000
num_control_networks: 8
num_data_memory_networks: 8
tu_wait_completion_cycles: 0
architecture_id: 1
dram_io_lsu_issue_cycles: 22
dram_io_wait_state_transition_cycles: 3
max_dram_bandwidth_per_pe: 1024
valid_length: 216
int_acc_width: 32
fp_acc_width: 32
sub_fetch_network_width: 32
ve_register_file_cache_size: 1024
physical_pages: 16
virtual_pages: 128
max_dram_access_width: 256
num_slices_per_pe: 64
)yaml";

// "16dpes", made from "16dpes.yaml".
constexpr std::string_view kDpes16 =
    R"yaml(# Small first-generation build: one processing element, 16 slices.
version:
- 1
- 0
- 0
num_pe: 1
num_registers: 32
size_dram: 17179869184
size_dram_bulk: 32
size_actual_sram_slice: 1048576
size_sram_slice_address_space: 1048576
size_instruction_memory: 262144
num_operands: 4
scalar_alignment: 4
io_alignment: 64
num_tasks: 7
operand_queue_depth: 12
hop_cycles: 2
ctrl_delay: 2
shift_register_width: 48
gat_data_width: 2
gat_hop_cycles: 3
num_slices: 16
mac_width: 32
mac_height: 4
num_table_ports: 2
sram_access_width: 8
register_file_size: 8192
accumulator_size: 4
ve_register_file_size: 128
ve_max_access_width: 2
warmup_base: 20
fetch_network_width: 16
sfr_io_width: 4
te_io_width: 8
completion_tag_width: 5
io_queue_depth: 3
profiling_frequency_in_mhz: 60
num_control_networks: 2
num_data_memory_networks: 2
tu_wait_completion_cycles: 0
architecture_id: 0
dram_io_lsu_issue_cycles: 22
dram_io_wait_state_transition_cycles: 3
max_dram_bandwidth_per_pe: 16
valid_length: 184
)yaml";

// "8dpes", made from "8dpes.yaml".
constexpr std::string_view kDpes8 =
    R"yaml(# Small first-generation build: one processing element, 8 slices.
version:
- 1
- 0
- 0
num_pe: 1
num_registers: 32
size_dram: 17179869184
size_dram_bulk: 32
size_actual_sram_slice: 1048576
size_sram_slice_address_space: 1048576
size_instruction_memory: 262144
num_operands: 4
scalar_alignment: 4
io_alignment: 64
num_tasks: 7
operand_queue_depth: 12
hop_cycles: 2
ctrl_delay: 2
shift_register_width: 48
gat_data_width: 2
gat_hop_cycles: 3
num_slices: 8
mac_width: 32
mac_height: 4
num_table_ports: 2
sram_access_width: 8
register_file_size: 8192
accumulator_size: 4
ve_register_file_size: 128
ve_max_access_width: 2
warmup_base: 20
fetch_network_width: 16
sfr_io_width: 4
te_io_width: 8
completion_tag_width: 5
io_queue_depth: 3
profiling_frequency_in_mhz: 100
num_control_networks: 1
num_data_memory_networks: 1
tu_wait_completion_cycles: 0
architecture_id: 0
dram_io_lsu_issue_cycles: 22
dram_io_wait_state_transition_cycles: 3
max_dram_bandwidth_per_pe: 32
valid_length: 184
)yaml";

// "4dpes", made from "4dpes.yaml".
constexpr std::string_view kDpes4 = R"yaml(version:
- 1
- 0
- 0
num_pe: 2
num_registers: 32
size_dram: 17179869184
size_dram_bulk: 32
size_actual_sram_slice: 262144
size_sram_slice_address_space: 1048576
size_instruction_memory: 262144
num_operands: 4
scalar_alignment: 4
io_alignment: 64
num_tasks: 7
operand_queue_depth: 12
hop_cycles: 2
ctrl_delay: 2
shift_register_width: 48
gat_data_width: 2
gat_hop_cycles: 3
num_slices: 4
mac_width: 32
mac_height: 4
num_table_ports: 2
sram_access_width: 8
register_file_size: 8192
accumulator_size: 4
ve_register_file_size: 128
ve_max_access_width: 2
warmup_base: 20
fetch_network_width: 16
sfr_io_width: 4
te_io_width: 8
completion_tag_width: 5
io_queue_depth: 3
profiling_frequency_in_mhz: 100
num_control_networks: 1
num_data_memory_networks: 1
tu_wait_completion_cycles: 0
architecture_id: 0
dram_io_lsu_issue_cycles: 22
dram_io_wait_state_transition_cycles: 3
max_dram_bandwidth_per_pe: 32
valid_length: 184
)yaml";

// "1dpes", made from "1dpe.yaml".
constexpr std::string_view kDpes1 = R"yaml(version:
- 1
- 0
- 0
num_pe: 2
num_registers: 32
size_dram: 17179869184
size_dram_bulk: 32
size_actual_sram_slice: 262144
size_sram_slice_address_space: 1048576
size_instruction_memory: 262144
num_operands: 4
scalar_alignment: 4
io_alignment: 64
num_tasks: 7
operand_queue_depth: 12
hop_cycles: 2
ctrl_delay: 2
shift_register_width: 48
gat_data_width: 2
gat_hop_cycles: 3
num_slices: 1
mac_width: 32
mac_height: 4
num_table_ports: 2
sram_access_width: 8
register_file_size: 8192
accumulator_size: 4
ve_register_file_size: 128
ve_max_access_width: 2
warmup_base: 20
fetch_network_width: 16
sfr_io_width: 4
te_io_width: 8
completion_tag_width: 5
io_queue_depth: 3
profiling_frequency_in_mhz: 100
num_control_networks: 1
num_data_memory_networks: 1
tu_wait_completion_cycles: 0
architecture_id: 0
dram_io_lsu_issue_cycles: 22
dram_io_wait_state_transition_cycles: 3
max_dram_bandwidth_per_pe: 32
valid_length: 184
)yaml";

// One process-lifetime slot per preset: empty until first use, then
// complete. The records sit in static storage and are never freed.
struct PresetSlot {
  std::once_flag once;
  Config config;
};

PresetSlot slots[std::tuple_size_v<decltype(NPU_ID_PRESETS)>];

}  // namespace

const std::array<NpuIdPreset, 11> NPU_ID_PRESETS = {{
    {"sorvan", "sorvan.yaml", kSorvan, Preset::Sorvan},
    {"sorvan-2pe", "sorvan-2pe.yaml", kSorvan2pe, Preset::Sorvan2pe},
    {"sorvan-b0", "sorvan.yaml", kSorvanB0, Preset::SorvanB0},
    {"sorvan-b0-2pe", "sorvan-2pe.yaml", kSorvanB02pe, Preset::SorvanB02pe},
    {"tessaryn", "tessaryn.yaml", kTessaryn, Preset::Tessaryn},
    {"tessaryn-2pe", "tessaryn-2pe.yaml", kTessaryn2pe, Preset::Tessaryn2pe},
    {"tessaryn-4pe", "tessaryn-4pe.yaml", kTessaryn4pe, Preset::Tessaryn4pe},
    {"16dpes", "16dpes.yaml", kDpes16, Preset::Dpes16},
    {"8dpes", "8dpes.yaml", kDpes8, Preset::Dpes8},
    {"4dpes", "4dpes.yaml", kDpes4, Preset::Dpes4},
    {"1dpes", "1dpe.yaml", kDpes1, Preset::Dpes1},
}};

const Config& Config::from_preset(Preset preset) {
  auto index = static_cast<std::size_t>(preset);
  if (index >= NPU_ID_PRESETS.size()) panic("invalid preset: {}", index);
  PresetSlot& slot = slots[index];
  // No validation here: the checks belong to whatever becomes the
  // process-wide configuration.
  std::call_once(slot.once, [&] {
    const NpuIdPreset& entry = NPU_ID_PRESETS[index];
    Result<Config> parsed = Config::from_yaml_text(entry.yaml);
    if (!parsed) panic("fail to embed {}: {}", entry.file_name, parsed.error().display_chain());
    slot.config = *parsed;
  });
  return slot.config;
}

std::string lowercase_for_ascii_match(std::string_view text) {
  static constexpr std::string_view kKelvinSign = "\xE2\x84\xAA";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if (text.substr(i).starts_with(kKelvinSign)) {
      out += 'k';
      i += kKelvinSign.size() - 1;
    } else {
      out += c;
    }
  }
  return out;
}

const Config* npu_id_preset(std::string_view id) {
  std::string lower = lowercase_for_ascii_match(id);
  for (const NpuIdPreset& entry : NPU_ID_PRESETS) {
    if (entry.id == lower) return &Config::from_preset(entry.preset);
  }
  return nullptr;
}

Config default_npu_config() {
  return Config::from_preset(Preset::Sorvan);
}

const Config& recompile_target_config(const Config& source) {
  return Config::from_preset(source.num_slices == 128 ? Preset::Tessaryn2pe : Preset::Tessaryn);
}

}  // namespace npu::config
