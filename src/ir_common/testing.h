#pragma once
// Helpers of the shape and tensor tests: the expectations of utils/testing.h
// and a scoped hardware configuration.

#include <functional>

#include "config/global_config.h"
#include "utils/testing.h"

namespace npu::testing {

// Installs a changed copy of the process-wide hardware configuration for the
// life of the object, then puts the previous one back.
class ScopedConfig {
 public:
  explicit ScopedConfig(const std::function<void(config::Config&)>& edit)
      : saved_(config::global_config()) {
    config::Config changed = saved_;
    edit(changed);
    config::set_global_config(changed);
  }
  ~ScopedConfig() { config::set_global_config(saved_); }
  ScopedConfig(const ScopedConfig&) = delete;
  ScopedConfig& operator=(const ScopedConfig&) = delete;

 private:
  config::Config saved_;
};

// A configuration with `slices` slices.
inline ScopedConfig with_slices(std::uint32_t slices) {
  return ScopedConfig([=](config::Config& c) { c.num_slices = slices; });
}

}  // namespace npu::testing
