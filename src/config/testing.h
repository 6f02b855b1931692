#pragma once
// Test helpers for the process-wide state the configuration reads: the
// process-wide hardware configuration and environment variables. A test that
// changes either does so through these, so that every test leaves the process
// as it found it and the tests pass alone, together and in any order.
//
//   testing::ScopedConfig scoped([](config::Config& c) { c.num_slices = 8; });
//   scoped.install(config::Config::from_preset(config::Preset::Tessaryn));
//   testing::ScopedEnv env("NPU_GLOBAL_CONFIG_PATH", "tessaryn");

#include <stdlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/config.h"
#include "config/global_config.h"

namespace npu::testing {

// Keeps the process-wide configuration found at construction and puts it
// back when dropped; in between the test installs what it needs.
class ScopedConfig {
 public:
  using Edit = std::function<void(config::Config&)>;

  // Installs nothing yet.
  ScopedConfig() : saved_(config::global_config()) {}
  // Installs the current configuration changed by `edit`.
  explicit ScopedConfig(const Edit& edit) : ScopedConfig() { install(saved_, edit); }
  // Installs `base`, changed by `edit` when one is given.
  explicit ScopedConfig(const config::Config& base, const Edit& edit = {}) : ScopedConfig() {
    install(base, edit);
  }
  ~ScopedConfig() { config::set_global_config(saved_); }
  ScopedConfig(const ScopedConfig&) = delete;
  ScopedConfig& operator=(const ScopedConfig&) = delete;

  // Installs `base`, changed by `edit` when one is given, until the object
  // is dropped.
  void install(const config::Config& base, const Edit& edit = {}) {
    config::Config changed = base;
    if (edit) edit(changed);
    config::set_global_config(changed);
  }

  // The configuration put back at the end.
  const config::Config& saved() const { return saved_; }

 private:
  config::Config saved_;
};

// The current configuration with `slices` slices.
inline ScopedConfig with_slices(std::uint32_t slices) {
  return ScopedConfig([=](config::Config& c) { c.num_slices = slices; });
}

// Sets or clears environment variables and, when dropped, gives each the
// value (or absence) it had before the first change.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const char* name, const std::string& value) { set(name, value); }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  void set(const char* name, const std::string& value) {
    remember(name);
    ::setenv(name, value.c_str(), 1);
  }
  void clear(const char* name) {
    remember(name);
    ::unsetenv(name);
  }

 private:
  void remember(const char* name) {
    for (const auto& entry : saved_) {
      if (entry.first == name) return;
    }
    const char* value = std::getenv(name);
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace npu::testing
