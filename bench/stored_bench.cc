// The stored form of data-heavy IR: writing and reading a tensor map of
// 100 MB of tensor data, read against memcpy of the same bytes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>

#include "ir_common/tensor/tensor.h"
#include "ir_common/tensor/tensor_map.h"
#include "memcpy_baseline.h"
#include "utils/core/stored.h"

namespace {

using namespace npu;

constexpr std::size_t kTensors = 100;
constexpr std::size_t kTensorBytes = 1 << 20;  // 100 tensors of 1 MiB: 100 MiB

TensorMap weights() {
  TensorMap map;
  for (std::size_t i = 0; i < kTensors; ++i) {
    Tensor t(UnlabeledShape({256, 1024}), ElementType::Float32{});
    t.buffer = Buffer::create(kTensorBytes);
    t.name = "model/layer" + std::to_string(i) + "/weight";
    map.push(std::move(t));
  }
  return map;
}

void BM_WriteTensorMap(benchmark::State& state) {
  TensorMap map = weights();
  std::size_t bytes = stored::stored_size(map);
  for (auto _ : state) {
    auto out = stored::encode(map);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteTensorMap)->Unit(benchmark::kMillisecond);

// The same into an output buffer kept from one write to the next.
void BM_WriteTensorMapReusingOutput(benchmark::State& state) {
  TensorMap map = weights();
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    stored::encode_into(map, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_WriteTensorMapReusingOutput)->Unit(benchmark::kMillisecond);

void BM_ReadTensorMap(benchmark::State& state) {
  auto bytes = stored::encode(weights());
  for (auto _ : state) {
    auto map = stored::decode<TensorMap>(std::span<const std::uint8_t>(bytes));
    benchmark::DoNotOptimize(map);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadTensorMap)->Unit(benchmark::kMillisecond);

void BM_MemcpyTensorMapBytes(benchmark::State& state) {
  memcpy_baseline(state, kTensors * kTensorBytes);
}
BENCHMARK(BM_MemcpyTensorMapBytes)->Unit(benchmark::kMillisecond);

// memcpy into memory allocated for each copy: what a write into fresh
// memory is read against (the page faults of 100 MB dominate).
void BM_MemcpyIntoFreshMemory(benchmark::State& state) {
  std::vector<std::uint8_t> src(kTensors * kTensorBytes, 1);
  for (auto _ : state) {
    std::vector<std::uint8_t> dst(src.size());
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * src.size()));
}
BENCHMARK(BM_MemcpyIntoFreshMemory)->Unit(benchmark::kMillisecond);

}  // namespace
