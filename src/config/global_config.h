#pragma once
// The process-wide hardware configuration.
//
// Loaded once, on first use, with `Config::load_global` (the file or npu id in
// `NPU_GLOBAL_CONFIG_PATH`, else `NVP_CONFIG_PATH`, else the "sorvan"
// preset), and replaceable as a whole: a session installs its device's
// configuration with `set_global_config`.
//
// Reading is one acquire load of a pointer to an immutable copy. Replacing
// publishes a new copy; the copies it replaces stay alive until the process
// ends, so a reference obtained before a replacement stays valid (it keeps
// the values it had). Copies are interned: installing a configuration equal to
// one installed before reuses that copy, so repeated replacements with the
// same few configurations take no further memory.

#include <atomic>

#include "config/config.h"
#include "utils/core/error.h"

namespace npu::config {

namespace global_detail {
extern std::atomic<const Config*> current;
const Config& load_on_first_use();
}  // namespace global_detail

// The process-wide configuration. A first load that fails stops (every call
// stops with the load's error until a configuration is set).
inline const Config& global_config() {
  const Config* config = global_detail::current.load(std::memory_order_acquire);
  if (config != nullptr) [[likely]]
    return *config;
  return global_detail::load_on_first_use();
}

// The same; a failed first load is answered as its error.
Result<const Config*> try_global_config();

// Replaces the process-wide configuration with a copy of `config`.
void set_global_config(const Config& config);

// `sram_access_width` and `aligned_fetch_network_width` of the process-wide
// configuration.
std::uint32_t global_sram_access_width();
std::uint32_t global_aligned_fetch_network_width();

}  // namespace npu::config
