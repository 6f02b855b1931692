// The C call that hands out the built-in hardware configurations.

#include <cstddef>
#include <string>

#include "config/presets.h"
#include "kiv.h"
#include "kiv/boundary.h"
#include "utils/core/error.h"
#include "utils/core/utf8.h"

// The C record is the configuration record itself, so the preset object can
// be handed out without a copy: same size, same offset for every field.
static_assert(sizeof(kiv_npu_spec_t) == sizeof(npu::config::Config));
static_assert(alignof(kiv_npu_spec_t) == alignof(npu::config::Config));

#define KIV_SAME_OFFSET(field)                                                             \
  static_assert(offsetof(kiv_npu_spec_t, field) == offsetof(npu::config::Config, field) && \
                sizeof(kiv_npu_spec_t::field) == sizeof(npu::config::Config::field));
KIV_SAME_OFFSET(num_pe)
KIV_SAME_OFFSET(num_registers)
KIV_SAME_OFFSET(size_dram)
KIV_SAME_OFFSET(size_dram_bulk)
KIV_SAME_OFFSET(size_actual_sram_slice)
KIV_SAME_OFFSET(size_sram_slice_address_space)
KIV_SAME_OFFSET(size_instruction_memory)
KIV_SAME_OFFSET(num_operands)
KIV_SAME_OFFSET(scalar_alignment)
KIV_SAME_OFFSET(io_alignment)
KIV_SAME_OFFSET(num_tasks)
KIV_SAME_OFFSET(operand_queue_depth)
KIV_SAME_OFFSET(hop_cycles)
KIV_SAME_OFFSET(ctrl_delay)
KIV_SAME_OFFSET(shift_register_width)
KIV_SAME_OFFSET(gat_data_width)
KIV_SAME_OFFSET(gat_hop_cycles)
KIV_SAME_OFFSET(num_slices)
KIV_SAME_OFFSET(mac_width)
KIV_SAME_OFFSET(mac_height)
KIV_SAME_OFFSET(num_table_ports)
KIV_SAME_OFFSET(sram_access_width)
KIV_SAME_OFFSET(register_file_size)
KIV_SAME_OFFSET(accumulator_size)
KIV_SAME_OFFSET(ve_register_file_size)
KIV_SAME_OFFSET(ve_max_access_width)
KIV_SAME_OFFSET(warmup_base)
KIV_SAME_OFFSET(fetch_network_width)
KIV_SAME_OFFSET(sfr_io_width)
KIV_SAME_OFFSET(te_io_width)
KIV_SAME_OFFSET(completion_tag_width)
KIV_SAME_OFFSET(io_queue_depth)
KIV_SAME_OFFSET(profiling_frequency_in_mhz)
KIV_SAME_OFFSET(num_control_networks)
KIV_SAME_OFFSET(num_data_memory_networks)
KIV_SAME_OFFSET(tu_wait_completion_cycles)
KIV_SAME_OFFSET(architecture_id)
KIV_SAME_OFFSET(dram_io_lsu_issue_cycles)
KIV_SAME_OFFSET(dram_io_wait_state_transition_cycles)
KIV_SAME_OFFSET(max_dram_bandwidth_per_pe)
KIV_SAME_OFFSET(version)
KIV_SAME_OFFSET(valid_length)
KIV_SAME_OFFSET(int_acc_width)
KIV_SAME_OFFSET(fp_acc_width)
KIV_SAME_OFFSET(sub_fetch_network_width)
KIV_SAME_OFFSET(ve_register_file_cache_size)
KIV_SAME_OFFSET(physical_pages)
KIV_SAME_OFFSET(virtual_pages)
KIV_SAME_OFFSET(max_dram_access_width)
KIV_SAME_OFFSET(num_slices_per_pe)
#undef KIV_SAME_OFFSET
static_assert(npu::config::Config::kFieldCount == 50, "every field is checked above");

namespace {

const kiv_npu_spec_t* as_c_record(const npu::config::Config& config) {
  return reinterpret_cast<const kiv_npu_spec_t*>(&config);
}

}  // namespace

extern "C" {

const kiv_npu_spec_t* get_npu_spec(const char* name) {
  return kiv::abort_on_fault([&]() -> const kiv_npu_spec_t* {
    if (name == nullptr) return nullptr;
    std::string_view text(name);
    if (npu::check_utf8(text)) npu::panic("invalid UTF-8");
    // Only two presets are served here, although the library holds more.
    std::string lower = npu::config::lowercase_for_ascii_match(text);
    if (lower == "sorvan")
      return as_c_record(npu::config::Config::from_preset(npu::config::Preset::Sorvan));
    if (lower == "sorvan-2pe")
      return as_c_record(npu::config::Config::from_preset(npu::config::Preset::Sorvan2pe));
    return nullptr;
  });
}

}  // extern "C"
