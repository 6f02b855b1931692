// Cost of events and spans when nobody listens: the common case in a library
// whose logging is off.
#include <benchmark/benchmark.h>

#include "utils/core/trace.h"

namespace {

void BM_EventWithoutSubscriber(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    NPU_INFO("kiv::bench", "value {}", i++);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EventWithoutSubscriber);

void BM_SpanWithoutSubscriber(benchmark::State& state) {
  for (auto _ : state) {
    auto s = npu::trace::span(npu::trace::Level::Info, "telemetry", "step", {{"cat", "Kiv"}});
    auto entered = s.enter();
    benchmark::DoNotOptimize(&s);
  }
}
BENCHMARK(BM_SpanWithoutSubscriber);

}  // namespace
