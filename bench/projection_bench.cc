// Gathering a 16 MiB tensor through a projection, beside a plain memcpy of
// the same 16 MiB. Each gather allocates the tensor's new zero-filled buffer
// and fills it element by element from the source at the projection's
// offsets; bytes processed are the 16 MiB of the tensor's data.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ir_common/access/projection.h"
#include "ir_common/buffer.h"
#include "ir_common/tensor/projection_copy.h"
#include "ir_common/tensor/tensor.h"
#include "memcpy_baseline.h"

namespace {

constexpr std::uint64_t kBytes = std::uint64_t{16} << 20;
constexpr std::uint64_t kSide = 2048;  // 2048 x 2048 floats

npu::Projection projection(std::int64_t outer_stride, std::int64_t inner_stride,
                           std::uint64_t inner_size = kSide) {
  npu::Projection p;
  p.axes.emplace_back(kSide, outer_stride, npu::AxisTag());
  p.axes.emplace_back(inner_size, inner_stride, npu::AxisTag());
  return p;
}

npu::Buffer source() {
  std::vector<float> values(kBytes / sizeof(float));
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i);
  return npu::Buffer::from_vec(std::move(values));
}

void run(benchmark::State& state, npu::Tensor tensor, const npu::Projection& p) {
  npu::Buffer src = source();
  for (auto _ : state) {
    if (!npu::gather_from(tensor, p, src)) state.SkipWithError("gather failed");
    benchmark::DoNotOptimize(tensor.buffer.mem().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}

void BM_Memcpy(benchmark::State& state) {
  memcpy_baseline(state, kBytes);
}
BENCHMARK(BM_Memcpy);

// Row-major offsets: every row is one contiguous run of the source.
void BM_GatherContiguous(benchmark::State& state) {
  run(state, npu::Tensor(npu::UnlabeledShape({kSide, kSide}), npu::ElementType::Float32{}),
      projection(kSide, 1));
}
BENCHMARK(BM_GatherContiguous);

// A transpose: every element of a row comes from another source row.
void BM_GatherTranspose(benchmark::State& state) {
  run(state, npu::Tensor(npu::UnlabeledShape({kSide, kSide}), npu::ElementType::Float32{}),
      projection(1, kSide));
}
BENCHMARK(BM_GatherTranspose);

// Rows reversed inside: a negative inner stride.
void BM_GatherReversedRows(benchmark::State& state) {
  npu::Projection p = projection(kSide, -1);
  p.base = kSide - 1;
  run(state, npu::Tensor(npu::UnlabeledShape({kSide, kSide}), npu::ElementType::Float32{}), p);
}
BENCHMARK(BM_GatherReversedRows);

// Rows of 2047 elements padded to 2048: the destination walk steps over the
// padding element of every row.
void BM_GatherIntoPaddedRows(benchmark::State& state) {
  npu::LoweredActivationShape shape{
      npu::AxisSizeMap{{npu::Axis::Height, kSide}, {npu::Axis::Width, kSide - 1}}, 0, kSide};
  run(state, npu::Tensor(shape, npu::ElementType::Float32{}), projection(kSide, 1, kSide - 1));
}
BENCHMARK(BM_GatherIntoPaddedRows);

}  // namespace
