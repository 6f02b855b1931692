// The stored form of IR: writing and reading a tensor map of 100 MB of tensor
// data, and a graph of the size of an executable's (10,000 operators beside
// those 100 MB), read against memcpy of the same bytes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>

#include "ir/graph/graph.h"
#include "ir/operator/kinds_0_48.h"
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

// 10,000 operators (convolutions and activations in turn) over the tensors.
ir::Graph model_graph() {
  ir::Graph g;
  g.tensors = weights();
  for (std::uint64_t i = 0; i < 10'000; ++i) {
    TensorIndex in{i % kTensors}, out{(i + 1) % kTensors};
    ir::OperatorOption option;
    if (i % 2 == 0) {
      option = ir::op::Conv2d{in, in, in, out, {1, 1, 1, 1}, {1, 1}, {1, 1}, {-128, 127}, 1};
    } else {
      option = ir::op::Sigmoid{in, out};
    }
    g.operators.push_back(ir::Operator{"layer" + std::to_string(i), std::move(option)});
  }
  g.inputs = {TensorIndex{0}};
  g.outputs = {TensorIndex{1}};
  return g;
}

void BM_WriteGraph(benchmark::State& state) {
  ir::Graph g = model_graph();
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    stored::encode_into(g, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_WriteGraph)->Unit(benchmark::kMillisecond);

void BM_ReadGraph(benchmark::State& state) {
  auto bytes = stored::encode(model_graph());
  for (auto _ : state) {
    auto g = stored::decode<ir::Graph>(std::span<const std::uint8_t>(bytes));
    benchmark::DoNotOptimize(g);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadGraph)->Unit(benchmark::kMillisecond);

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
