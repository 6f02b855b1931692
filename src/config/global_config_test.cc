#include "config/global_config.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <thread>
#include <vector>

#include "config/presets.h"
#include "config/testing.h"

namespace npu::config {
namespace {

// These test `set_global_config` itself and call it directly; the guard puts
// the configuration found at the start back at the end.

TEST(GlobalConfig, ReplacingInstallsACopyAndReusesEqualCopies) {
  testing::ScopedConfig restore;
  const Config& sorvan = Config::from_preset(Preset::Sorvan);
  const Config& tessaryn = Config::from_preset(Preset::Tessaryn);
  set_global_config(sorvan);
  const Config* first = &global_config();
  EXPECT_EQ(*first, sorvan);
  EXPECT_NE(first, &sorvan);

  set_global_config(tessaryn);
  EXPECT_EQ(global_config(), tessaryn);
  EXPECT_EQ(global_sram_access_width(), 8u);
  EXPECT_EQ(global_aligned_fetch_network_width(), 32u);
  // A reference taken before the replacement still holds its values.
  EXPECT_EQ(*first, sorvan);

  set_global_config(sorvan);
  EXPECT_EQ(&global_config(), first);
  EXPECT_EQ(try_global_config().value(), first);
}

TEST(GlobalConfig, ReadersSeeWholeConfigurationsWhileAnotherThreadReplaces) {
  testing::ScopedConfig restore;
  const Config& a = Config::from_preset(Preset::Sorvan);
  const Config& b = Config::from_preset(Preset::Tessaryn4pe);
  set_global_config(a);
  std::atomic<bool> stop = false;
  std::atomic<int> torn = 0;
  {
    std::vector<std::jthread> readers;
    for (int i = 0; i < 4; ++i) {
      readers.emplace_back([&] {
        while (!stop.load(std::memory_order_relaxed)) {
          const Config& config = global_config();
          if (config != a && config != b) ++torn;
        }
      });
    }
    for (int i = 0; i < 20000; ++i) set_global_config(i % 2 == 0 ? b : a);
    stop = true;
  }
  EXPECT_EQ(torn.load(), 0);
}

// The first use loads from the environment; these run in a fresh process so
// that no earlier test has installed a configuration, and what they change in
// the environment and the configuration ends with that process.
TEST(GlobalConfigDeathTest, FirstUseLoadsFromTheEnvironment) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::unsetenv("NPU_GLOBAL_CONFIG_PATH");
        ::setenv("NVP_CONFIG_PATH", "SORVAN-2PE", 1);
        std::exit(global_config() == Config::from_preset(Preset::Sorvan2pe) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(GlobalConfigDeathTest, AFailedFirstLoadIsAnErrorAndThenAStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::setenv("NPU_GLOBAL_CONFIG_PATH", "/nonexistent/npu.yaml", 1);
        Result<const Config*> config = try_global_config();
        bool error = !config && config.error().message() == "cannot load config by npu id.";
        bool stops = false;
        try {
          global_config();
        } catch (const Panic& p) {
          stops = p.message().starts_with("cannot load config by npu id.");
        }
        // Setting a configuration ends the failure.
        set_global_config(default_npu_config());
        bool recovered = global_config() == default_npu_config();
        std::exit(error && stops && recovered ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace npu::config
