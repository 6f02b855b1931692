// Reading the process-wide hardware configuration, alone and while another
// thread keeps replacing it.

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "config/global_config.h"
#include "config/presets.h"

namespace {

using npu::config::Config;
using npu::config::global_config;
using npu::config::Preset;
using npu::config::set_global_config;

std::jthread replacer;

// Alternates between two configurations until the benchmark ends.
void start_replacing(const benchmark::State&) {
  set_global_config(Config::from_preset(Preset::Sorvan));
  replacer = std::jthread([](std::stop_token stop) {
    const auto& a = Config::from_preset(Preset::Sorvan);
    const auto& b = Config::from_preset(Preset::Tessaryn);
    for (bool flip = false; !stop.stop_requested(); flip = !flip) set_global_config(flip ? a : b);
  });
}

void stop_replacing(const benchmark::State&) {
  replacer = std::jthread();
}

void BM_ReadNumSlices(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(global_config().num_slices);
}
BENCHMARK(BM_ReadNumSlices)->ThreadRange(1, 8);

void BM_ReadNumSlicesWhileReplacing(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(global_config().num_slices);
}
BENCHMARK(BM_ReadNumSlicesWhileReplacing)
    ->ThreadRange(1, 8)
    ->Setup(start_replacing)
    ->Teardown(stop_replacing);

void BM_Replace(benchmark::State& state) {
  const auto& a = Config::from_preset(Preset::Sorvan);
  const auto& b = Config::from_preset(Preset::Tessaryn);
  bool flip = false;
  for (auto _ : state) {
    set_global_config(flip ? a : b);
    flip = !flip;
  }
}
BENCHMARK(BM_Replace);

}  // namespace
