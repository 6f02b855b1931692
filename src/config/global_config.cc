#include "config/global_config.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace npu::config {

namespace global_detail {
std::atomic<const Config*> current{nullptr};
}  // namespace global_detail

namespace {

struct GlobalState {
  std::once_flag load_once;
  std::mutex mutex;
  // Every copy ever installed; none is freed while the process runs.
  std::vector<std::unique_ptr<const Config>> copies;
  std::optional<Error> load_error;
};

// Never destroyed, so that readers running during process exit still find
// their configuration.
GlobalState& state() {
  static GlobalState* const instance = new GlobalState;
  return *instance;
}

// The kept copy equal to `config`, made when there is none. Needs the mutex.
const Config* intern(GlobalState& s, const Config& config) {
  for (const auto& copy : s.copies) {
    if (*copy == config) return copy.get();
  }
  s.copies.push_back(std::make_unique<const Config>(config));
  return s.copies.back().get();
}

}  // namespace

Result<const Config*> try_global_config() {
  if (const Config* config = global_detail::current.load(std::memory_order_acquire)) return config;
  GlobalState& s = state();
  std::call_once(s.load_once, [&] {
    Result<Config> loaded = Config::try_load_global();
    std::lock_guard lock(s.mutex);
    if (!loaded) {
      s.load_error = std::move(loaded).error();
      return;
    }
    // A configuration set before the first read wins over the loaded one.
    const Config* expected = nullptr;
    global_detail::current.compare_exchange_strong(expected, intern(s, *loaded),
                                                   std::memory_order_acq_rel);
  });
  if (const Config* config = global_detail::current.load(std::memory_order_acquire)) return config;
  std::lock_guard lock(s.mutex);
  return fail(*s.load_error);
}

const Config& global_detail::load_on_first_use() {
  Result<const Config*> config = try_global_config();
  if (!config) panic_with(config.error().display_chain());
  return **config;
}

void set_global_config(const Config& config) {
  GlobalState& s = state();
  std::lock_guard lock(s.mutex);
  global_detail::current.store(intern(s, config), std::memory_order_release);
}

std::uint32_t global_sram_access_width() {
  return global_config().sram_access_width;
}

std::uint32_t global_aligned_fetch_network_width() {
  return global_config().aligned_fetch_network_width();
}

}  // namespace npu::config
