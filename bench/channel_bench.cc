// Throughput of the multi-producer multi-consumer channels: producers and
// consumers on their own threads move a fixed number of values through one
// channel per iteration.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "utils/core/channel.h"

namespace {

constexpr int64_t kValues = 1 << 16;  // per iteration, spread over the producers
constexpr int64_t kUnbounded = -1;

// Arguments: capacity (kUnbounded for an unbounded channel), producers, consumers.
void BM_Channel(benchmark::State& state) {
  const int64_t capacity = state.range(0);
  const int64_t producers = state.range(1);
  const int64_t consumers = state.range(2);
  for (auto _ : state) {
    auto [tx, rx] = capacity == kUnbounded
                        ? npu::channel::unbounded<int64_t>()
                        : npu::channel::bounded<int64_t>(static_cast<std::size_t>(capacity));
    std::vector<std::jthread> threads;
    for (int64_t c = 0; c < consumers; ++c) {
      threads.emplace_back([rx = rx] {
        int64_t sum = 0;
        while (auto v = rx.recv()) sum += *v;
        benchmark::DoNotOptimize(sum);
      });
    }
    for (int64_t p = 0; p < producers; ++p) {
      const int64_t begin = kValues * p / producers;
      const int64_t end = kValues * (p + 1) / producers;
      threads.emplace_back([tx = tx, begin, end] {
        for (int64_t i = begin; i < end; ++i) {
          if (!tx.send(i)) return;
        }
      });
    }
    { auto gone = std::move(tx); }
    { auto gone = std::move(rx); }
    threads.clear();  // joins
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

void channel_args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"capacity", "producers", "consumers"});
  for (int64_t capacity : {kUnbounded, int64_t{256}}) {
    for (int64_t producers : {1, 4}) {
      for (int64_t consumers : {1, 4}) b->Args({capacity, producers, consumers});
    }
  }
}

BENCHMARK(BM_Channel)->Apply(channel_args)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
