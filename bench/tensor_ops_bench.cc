// Moving tensor data on the host: permuting a 64 MiB tensor beside a plain
// memcpy of the same bytes, slicing and padding.
#include <benchmark/benchmark.h>

#include <vector>

#include "ir_common/tensor/pad.h"
#include "ir_common/tensor/permute.h"
#include "ir_common/tensor/slice.h"
#include "ir_common/tensor/tensor.h"
#include "memcpy_baseline.h"
#include "utils/core/error.h"

namespace npu {
namespace {

constexpr std::uint64_t kBytes = 64ull << 20;

Tensor float_tensor(std::vector<std::uint64_t> sizes) {
  std::uint64_t n = 1;
  for (auto s : sizes) n *= s;
  std::vector<float> values(n);
  for (std::uint64_t i = 0; i < n; ++i) values[i] = static_cast<float>(i & 0xFFFF);
  return unwrap(Tensor::new_with_buffer(UnlabeledShape(std::move(sizes)), ElementType::Float32{},
                                        Buffer::from_slice<float>(values)));
}

void BM_Memcpy64MiB(benchmark::State& state) {
  memcpy_baseline(state, kBytes);
}
BENCHMARK(BM_Memcpy64MiB)->Unit(benchmark::kMillisecond);

// 64 MiB of f32 permuted by the given axes.
void permute_bench(benchmark::State& state, std::vector<std::uint64_t> sizes,
                   std::vector<std::uint64_t> perm) {
  Tensor t = float_tensor(std::move(sizes));
  for (auto _ : state) {
    unwrap(permute_in_place(t, perm));
    benchmark::DoNotOptimize(t.buffer.mem().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
void BM_PermuteTranspose2d(benchmark::State& state) {
  permute_bench(state, {4096, 4096}, {1, 0});
}
void BM_PermuteNchwToNhwc(benchmark::State& state) {
  permute_bench(state, {16, 64, 128, 128}, {0, 2, 3, 1});
}
void BM_PermuteIdentity(benchmark::State& state) {
  permute_bench(state, {16, 64, 128, 128}, {0, 1, 2, 3});
}
BENCHMARK(BM_PermuteTranspose2d)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PermuteNchwToNhwc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PermuteIdentity)->Unit(benchmark::kMillisecond);

// The middle half of both axes of a 64 MiB tensor (16 MiB kept).
void BM_SliceMiddle(benchmark::State& state) {
  Tensor source = float_tensor({4096, 4096});
  std::vector<AxisRange> ranges{{0, 1024, 2048, 1}, {1, 1024, 2048, 1}};
  for (auto _ : state) {
    Tensor t = source;
    unwrap(slice(t, ranges));
    benchmark::DoNotOptimize(t.buffer.mem().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (kBytes / 4)));
}
BENCHMARK(BM_SliceMiddle)->Unit(benchmark::kMillisecond);

// One element of padding on every side of both axes of a 64 MiB tensor.
void BM_PadBorder(benchmark::State& state) {
  Tensor source = float_tensor({4096, 4096});
  std::vector<PadEntry> entries{{0, 1, 1}, {1, 1, 1}};
  for (auto _ : state) {
    Tensor t = source;
    unwrap(pad(t, entries, false));
    benchmark::DoNotOptimize(t.buffer.mem().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_PadBorder)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace npu
