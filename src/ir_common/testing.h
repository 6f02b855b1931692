#pragma once
// Helpers of the shape tests: expectations on stops and error values.

#include <gtest/gtest.h>

#include <string>

#include "utils/error.h"

namespace npu::testing {

// Runs f and expects it to stop with exactly `message`.
#define EXPECT_PANIC(stmt, expected_text)                          \
  do {                                                             \
    try {                                                          \
      stmt;                                                        \
      ADD_FAILURE() << "no panic, expected: " << (expected_text);  \
    } catch (const ::npu::Panic& npu_panic_) {                     \
      EXPECT_EQ(npu_panic_.message(), std::string(expected_text)); \
    }                                                              \
  } while (0)

// Expects an error value whose message is `message`.
#define EXPECT_ERROR(expr, expected_text)                                   \
  do {                                                                      \
    auto npu_result_ = (expr);                                              \
    if (npu_result_) {                                                      \
      ADD_FAILURE() << "no error, expected: " << (expected_text);           \
    } else {                                                                \
      EXPECT_EQ(npu_result_.error().display(), std::string(expected_text)); \
    }                                                                       \
  } while (0)

}  // namespace npu::testing

#include <functional>

#include "config/global_config.h"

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
