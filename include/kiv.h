/*
 * kiv: run neural-network models on the NPU.
 *
 * The one public header of libkiv.so. Valid C99 and C++.
 */
#ifndef KIV_H_
#define KIV_H_

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define KIV_API __attribute__((visibility("default")))
#else
#define KIV_API
#endif

/* Result code of the C functions: 0 for success. */
typedef uint32_t kiv_error_t;

/* ---- Build identity ------------------------------------------------------
 * Static, NUL-terminated strings that live for the whole process; every call
 * returns the same pointer. Never free them. */

/* The library version: major.minor.patch, optionally followed by "-" and a
 * pre-release suffix. */
KIV_API const char* version(void);
/* The short source revision of the build: 9 lower-case hexadecimal digits
 * ("000000000" when built outside a git checkout). */
KIV_API const char* git_short_hash(void);
/* The build time in UTC, as "YYYY-MM-DDTHH:MM:SSZ". */
KIV_API const char* build_timestamp(void);

/* ---- Hardware configuration ---------------------------------------------
 * The hardware configuration of one NPU: 216 bytes in the layout the device
 * library uses (the fields below in this order, then 4 bytes of padding).
 * `architecture_id` is 0 for Sorvan A0, 1 for Tessaryn, 2 for Sorvan B0 and
 * 1000 for a Sorvan program running on Tessaryn. */
typedef struct kiv_npu_spec {
  uint32_t num_pe;
  uint32_t num_registers;
  uint64_t size_dram;
  uint32_t size_dram_bulk;
  uint32_t size_actual_sram_slice;
  uint32_t size_sram_slice_address_space;
  uint32_t size_instruction_memory;
  uint32_t num_operands;
  uint32_t scalar_alignment;
  uint32_t io_alignment;
  uint32_t num_tasks;
  uint32_t operand_queue_depth;
  uint32_t hop_cycles;
  uint32_t ctrl_delay;
  uint32_t shift_register_width;
  uint32_t gat_data_width;
  uint32_t gat_hop_cycles;
  uint32_t num_slices;
  uint32_t mac_width;
  uint32_t mac_height;
  uint32_t num_table_ports;
  uint32_t sram_access_width;
  uint32_t register_file_size;
  uint32_t accumulator_size;
  uint32_t ve_register_file_size;
  uint32_t ve_max_access_width;
  uint32_t warmup_base;
  uint32_t fetch_network_width;
  uint32_t sfr_io_width;
  uint32_t te_io_width;
  uint32_t completion_tag_width;
  uint32_t io_queue_depth;
  uint32_t profiling_frequency_in_mhz;
  uint32_t num_control_networks;
  uint32_t num_data_memory_networks;
  uint32_t tu_wait_completion_cycles;
  uint32_t architecture_id;
  uint32_t dram_io_lsu_issue_cycles;
  uint32_t dram_io_wait_state_transition_cycles;
  uint32_t max_dram_bandwidth_per_pe;
  uint32_t version[3]; /* major, minor, patch */
  uint32_t valid_length;
  uint32_t int_acc_width;
  uint32_t fp_acc_width;
  uint32_t sub_fetch_network_width;
  uint32_t ve_register_file_cache_size;
  uint32_t physical_pages;
  uint32_t virtual_pages;
  uint32_t max_dram_access_width;
  uint32_t num_slices_per_pe;
} kiv_npu_spec_t;

/* The built-in configuration named `name`, compared without regard to letter
 * case: "sorvan" or "sorvan-2pe". NULL for any other name (and for a NULL
 * name). The record is read-only, shared by all callers and lives for the
 * whole process; never free it. A name that is not valid UTF-8 is a fault:
 * it is reported on standard error and the process aborts. */
KIV_API const kiv_npu_spec_t* get_npu_spec(const char* name);

#ifdef __cplusplus
}
#endif

#endif /* KIV_H_ */
