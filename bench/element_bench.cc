// Quantization and dequantization of 16 MiB of element data per element type,
// beside a plain memcpy of the same 16 MiB. Bytes processed are the bytes of
// the element data (codes or narrow floats), so every row reads as the speed
// at which that much element data is produced or consumed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "ir_common/element_type.h"
#include "ir_common/quantize_loops.h"
#include "memcpy_baseline.h"
#include "numeric/float8.h"
#include "numeric/half.h"
#include "numeric/int4.h"
#include "numeric/quantize.h"
#include "utils/algo/ndarray.h"

namespace {

constexpr std::size_t kBytes = std::size_t{16} << 20;

// Reals in [-1.2, 1.2], so that some of them saturate every code range below.
std::vector<double> reals(std::size_t n) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> dist(-1.2, 1.2);
  std::vector<double> out(n);
  for (double& v : out) v = dist(rng);
  return out;
}

// The (zero point, scale) of the element type of each code type over -1..1.
template <typename T>
std::pair<std::int32_t, double> parameters() {
  using npu::ElementType;
  if constexpr (std::is_same_v<T, std::uint8_t>) {
    return unwrap(ElementType::new_uint8_from_min_max(-1, 1)).zero_point_and_scale();
  } else if constexpr (std::is_same_v<T, std::int8_t>) {
    return ElementType::unit_range_int8().zero_point_and_scale();
  } else if constexpr (std::is_same_v<T, npu::i4>) {
    return ElementType::unit_range_int4().zero_point_and_scale();
  } else if constexpr (std::is_same_v<T, std::int16_t>) {
    return {0, 1.0 / 32767};
  } else {
    return {0, 1.0 / 2147483647};
  }
}

void BM_Memcpy(benchmark::State& state) {
  memcpy_baseline(state, kBytes);
}
BENCHMARK(BM_Memcpy);

template <typename T>
void BM_Quantize(benchmark::State& state) {
  const std::size_t n = kBytes / sizeof(T);
  std::vector<double> values = reals(n);
  std::vector<T> codes(n);
  auto [zero_point, scale] = parameters<T>();
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) codes[i] = npu::quantize<T>(values[i], zero_point, scale);
    benchmark::DoNotOptimize(codes.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK_TEMPLATE(BM_Quantize, std::uint8_t);
BENCHMARK_TEMPLATE(BM_Quantize, std::int8_t);
BENCHMARK_TEMPLATE(BM_Quantize, npu::i4);
BENCHMARK_TEMPLATE(BM_Quantize, std::int16_t);
BENCHMARK_TEMPLATE(BM_Quantize, std::int32_t);

template <typename T>
void BM_Dequantize(benchmark::State& state) {
  const std::size_t n = kBytes / sizeof(T);
  auto [zero_point, scale] = parameters<T>();
  std::vector<T> codes(n);
  {
    std::vector<double> values = reals(n);
    for (std::size_t i = 0; i < n; ++i) codes[i] = npu::quantize<T>(values[i], zero_point, scale);
  }
  std::vector<double> out(n);
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) out[i] = npu::dequantize(codes[i], zero_point, scale);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK_TEMPLATE(BM_Dequantize, std::uint8_t);
BENCHMARK_TEMPLATE(BM_Dequantize, std::int8_t);
BENCHMARK_TEMPLATE(BM_Dequantize, npu::i4);
BENCHMARK_TEMPLATE(BM_Dequantize, std::int16_t);
BENCHMARK_TEMPLATE(BM_Dequantize, std::int32_t);

// The same through the element-wise loops over a parameter view (one
// per-tensor parameter), as whole tensors are quantized.
template <typename T>
npu::QuantizationInfo unit_info() {
  return npu::QuantizationInfo{{{-1, 1}}, {}};
}

template <typename T>
void BM_QuantizeTensor(benchmark::State& state) {
  const std::uint64_t n = kBytes / sizeof(T);
  std::vector<double> values = reals(n);
  auto input = npu::NdView<double>::from_slice(values, {n});
  auto out = npu::NdArray<T>::zeros({n});
  npu::QuantizationInfo info = unit_info<T>();
  auto parameters = info.parameter_view(std::vector<std::uint64_t>{n}, false).value();
  for (auto _ : state) {
    npu::quantize_with_parameters<T>(input, parameters, out.view_mut());
    benchmark::DoNotOptimize(out.as_slice().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK_TEMPLATE(BM_QuantizeTensor, std::uint8_t);
BENCHMARK_TEMPLATE(BM_QuantizeTensor, std::int8_t);
BENCHMARK_TEMPLATE(BM_QuantizeTensor, npu::i4);
BENCHMARK_TEMPLATE(BM_QuantizeTensor, std::int16_t);
BENCHMARK_TEMPLATE(BM_QuantizeTensor, std::int32_t);

template <typename T>
void BM_DequantizeTensor(benchmark::State& state) {
  const std::uint64_t n = kBytes / sizeof(T);
  npu::QuantizationInfo info = unit_info<T>();
  auto parameters = info.parameter_view(std::vector<std::uint64_t>{n}, false).value();
  auto codes = npu::NdArray<T>::zeros({n});
  {
    std::vector<double> values = reals(n);
    npu::quantize_with_parameters<T>(npu::NdView<double>::from_slice(values, {n}), parameters,
                                     codes.view_mut());
  }
  auto out = npu::NdArray<double>::zeros({n});
  for (auto _ : state) {
    npu::dequantize_with_parameters<T>(codes, parameters, out.view_mut());
    benchmark::DoNotOptimize(out.as_slice().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK_TEMPLATE(BM_DequantizeTensor, std::uint8_t);
BENCHMARK_TEMPLATE(BM_DequantizeTensor, std::int8_t);
BENCHMARK_TEMPLATE(BM_DequantizeTensor, npu::i4);
BENCHMARK_TEMPLATE(BM_DequantizeTensor, std::int16_t);
BENCHMARK_TEMPLATE(BM_DequantizeTensor, std::int32_t);

// The floating-point element types: narrowing from 64-bit reals, and reading
// back (dequantization ignores zero point and scale for them).
template <typename F>
F narrow(double v) {
  if constexpr (std::is_same_v<F, float>) {
    return static_cast<float>(v);
  } else {
    return F::from_f64(v);
  }
}

template <typename F>
void BM_QuantizeFloat(benchmark::State& state) {
  const std::size_t n = kBytes / sizeof(F);
  std::vector<double> values = reals(n);
  std::vector<F> out(n);
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) out[i] = narrow<F>(values[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK_TEMPLATE(BM_QuantizeFloat, float);
BENCHMARK_TEMPLATE(BM_QuantizeFloat, npu::f16);
BENCHMARK_TEMPLATE(BM_QuantizeFloat, npu::bf16);
BENCHMARK_TEMPLATE(BM_QuantizeFloat, npu::f8_e4);
BENCHMARK_TEMPLATE(BM_QuantizeFloat, npu::f8_e5);

template <typename F>
void BM_DequantizeFloat(benchmark::State& state) {
  const std::size_t n = kBytes / sizeof(F);
  std::vector<double> values = reals(n);
  std::vector<F> in(n);
  for (std::size_t i = 0; i < n; ++i) in[i] = narrow<F>(values[i]);
  std::vector<double> out(n);
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) {
      if constexpr (std::is_same_v<F, npu::f16>) {
        out[i] = in[i].to_f64();
      } else {
        out[i] = npu::dequantize(in[i], 0, 1.0);
      }
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK_TEMPLATE(BM_DequantizeFloat, float);
BENCHMARK_TEMPLATE(BM_DequantizeFloat, npu::f16);
BENCHMARK_TEMPLATE(BM_DequantizeFloat, npu::bf16);
BENCHMARK_TEMPLATE(BM_DequantizeFloat, npu::f8_e4);
BENCHMARK_TEMPLATE(BM_DequantizeFloat, npu::f8_e5);

}  // namespace
