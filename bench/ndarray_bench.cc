// The hot paths of the array facility: strided slicing, constant padding and
// a 1024 x 1024 float product as an einsum, through the facility's Eigen
// product and through Eigen directly.

#include <benchmark/benchmark.h>

#include <Eigen/Core>
#include <random>

#include "utils/algo/array/einsum.h"
#include "utils/algo/array/pad.h"
#include "utils/algo/array/strided_slice.h"
#include "utils/algo/ndarray.h"

namespace {

using npu::NdArray;
using npu::NdView;
using npu::StridedRange;

NdArray<float> random_array(std::initializer_list<std::uint64_t> shape) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> dist(-1, 1);
  NdArray<float> a = NdArray<float>::zeros(shape);
  for (float& x : a) x = dist(rng);
  return a;
}

void BM_StridedSliceRows(benchmark::State& state) {
  // Four axes, steps 1 on the last axis: whole rows are copied as blocks.
  NdArray<float> a = random_array({8, 64, 64, 64});
  std::vector<StridedRange> ranges{{0, 8, 1}, {0, 64, 2}, {1, 63, 1}, {1, 63, 1}};
  for (auto _ : state) benchmark::DoNotOptimize(npu::utils::strided_slice_array(a.view(), ranges));
  state.SetBytesProcessed(state.iterations() * 8 * 32 * 62 * 62 * 4);
}
BENCHMARK(BM_StridedSliceRows)->Unit(benchmark::kMicrosecond);

void BM_StridedSliceReversed(benchmark::State& state) {
  // Every second element of a reversed last axis.
  NdArray<float> a = random_array({8, 64, 64, 64});
  std::vector<StridedRange> ranges{{}, {}, {}, {0, std::nullopt, -2}};
  for (auto _ : state) benchmark::DoNotOptimize(npu::utils::strided_slice_array(a.view(), ranges));
  state.SetBytesProcessed(state.iterations() * 8 * 64 * 64 * 32 * 4);
}
BENCHMARK(BM_StridedSliceReversed)->Unit(benchmark::kMicrosecond);

void BM_PadSpatial(benchmark::State& state) {
  // The padding of a convolution input: two spatial axes grown by one.
  NdArray<float> a = random_array({8, 64, 64, 32});
  std::vector<npu::utils::PadPair> pads{{0, 0}, {1, 1}, {1, 1}, {0, 0}};
  for (auto _ : state) benchmark::DoNotOptimize(npu::utils::pad_array<float>(a.view(), pads, 0.0f));
  state.SetBytesProcessed(state.iterations() * 8 * 66 * 66 * 32 * 4);
}
BENCHMARK(BM_PadSpatial)->Unit(benchmark::kMicrosecond);

void BM_PadSpatialPermuted(benchmark::State& state) {
  // The same on an input whose channel axis was moved last by a permutation.
  NdArray<float> a = random_array({8, 32, 64, 64});
  NdView<float> nhwc = a.permuted_axes({0, 2, 3, 1});
  std::vector<npu::utils::PadPair> pads{{0, 0}, {1, 1}, {1, 1}, {0, 0}};
  for (auto _ : state) benchmark::DoNotOptimize(npu::utils::pad_array<float>(nhwc, pads, 0.0f));
  state.SetBytesProcessed(state.iterations() * 8 * 66 * 66 * 32 * 4);
}
BENCHMARK(BM_PadSpatialPermuted)->Unit(benchmark::kMicrosecond);

constexpr std::uint64_t kN = 1024;

void BM_EinsumMatmul1024(benchmark::State& state) {
  NdArray<float> a = random_array({kN, kN});
  NdArray<float> b = random_array({kN, kN});
  for (auto _ : state) {
    npu::utils::Einsum<float> e(npu::utils::LabeledArray<float>(a.view(), {0, 1}),
                                npu::utils::LabeledArray<float>(b.view(), {1, 2}), {0, 2});
    NdArray<float> c = std::move(e).contract([](NdView<float> x, NdView<float> y) {
      float sum = 0;
      npu::zip_for_each(x, y, [&](float p, float q) { sum += p * q; });
      return sum;
    });
    benchmark::DoNotOptimize(c.as_slice().data());
  }
  state.SetItemsProcessed(state.iterations() * kN * kN * kN);
}
BENCHMARK(BM_EinsumMatmul1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Matmul1024(benchmark::State& state) {
  NdArray<float> a = random_array({kN, kN});
  NdArray<float> b = random_array({kN, kN});
  for (auto _ : state) {
    NdArray<float> c = npu::matmul(a.view(), b.view());
    benchmark::DoNotOptimize(c.as_slice().data());
  }
  state.SetItemsProcessed(state.iterations() * kN * kN * kN);
}
BENCHMARK(BM_Matmul1024)->Unit(benchmark::kMillisecond);

void BM_EigenDirect1024(benchmark::State& state) {
  using Matrix = Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
  NdArray<float> a = random_array({kN, kN});
  NdArray<float> b = random_array({kN, kN});
  Eigen::Map<const Matrix> ma(a.as_slice().data(), kN, kN);
  Eigen::Map<const Matrix> mb(b.as_slice().data(), kN, kN);
  Matrix c(kN, kN);
  for (auto _ : state) {
    c.noalias() = ma * mb;
    benchmark::DoNotOptimize(c.data());
  }
  state.SetItemsProcessed(state.iterations() * kN * kN * kN);
}
BENCHMARK(BM_EigenDirect1024)->Unit(benchmark::kMillisecond);

}  // namespace
