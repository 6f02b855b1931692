// Hot paths of the shape layer: volumes and strides asked per tensor, and the
// per-element walk of offsets through a lowered activation and a projection.

#include <benchmark/benchmark.h>

#include "ir_common/access/projection.h"
#include "ir_common/shape/tensor_shape.h"

namespace npu {
namespace {

using enum Axis;

TensorShape lowered_activation() {
  LoweredActivationShape s;
  s.axis_size_map = AxisSizeMap{{Batch, 1},   {HeightOuter, 4}, {ChannelOuter, 16},
                                {Height, 14}, {Channel, 4},     {Width, 50}};
  s.partition_ndim = 3;
  s.last_dim_alignment = 32;
  return s;
}

TensorShape projection() {
  auto ls = [](const char* label, uint64_t stride) { return tag_label_stride(label, stride); };
  ProjectionShape p;
  p.partitioning_shape.axes = {AxisDesc(4, 14 * 64 * 56, ls("H", 14)), AxisDesc(16, 4, ls("C", 4))};
  p.in_slice_shape.axes = {AxisDesc(14, 64 * 56, ls("H", 1)), AxisDesc(4, 1, ls("C", 1))};
  p.tail_shape.axes = {AxisDesc(50, 64, ls("W", 1))};
  p.tail_shape_alignment = 32;
  return p;
}

// The walk of every element offset of a memory view.
std::int64_t walk(const ArrayLayout& view) {
  Projection p;
  for (std::size_t i = 0; i < view.sizes.size(); ++i)
    p.axes.emplace_back(view.sizes[i], static_cast<std::int64_t>(view.strides[i]), tag_none());
  p.base = static_cast<std::int64_t>(view.offset);
  std::int64_t sum = 0;
  for (std::int64_t offset : p.offsets()) sum += offset;
  return sum;
}

void BM_AlignedVolume_LoweredActivation(benchmark::State& state) {
  TensorShape s = lowered_activation();
  for (auto _ : state) benchmark::DoNotOptimize(s.aligned_volume());
}
BENCHMARK(BM_AlignedVolume_LoweredActivation);

void BM_AlignedVolume_Projection(benchmark::State& state) {
  TensorShape s = projection();
  for (auto _ : state) benchmark::DoNotOptimize(s.aligned_volume());
}
BENCHMARK(BM_AlignedVolume_Projection);

void BM_Strides_LoweredActivation(benchmark::State& state) {
  TensorShape s = lowered_activation();
  for (auto _ : state) benchmark::DoNotOptimize(s.strides());
}
BENCHMARK(BM_Strides_LoweredActivation);

void BM_Strides_Projection(benchmark::State& state) {
  TensorShape s = projection();
  for (auto _ : state) benchmark::DoNotOptimize(s.strides());
}
BENCHMARK(BM_Strides_Projection);

void BM_OffsetWalk_LoweredActivation(benchmark::State& state) {
  TensorShape s = lowered_activation();
  for (auto _ : state) benchmark::DoNotOptimize(walk(s.array_view()));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(s.volume()));
}
BENCHMARK(BM_OffsetWalk_LoweredActivation);

void BM_OffsetWalk_Projection(benchmark::State& state) {
  TensorShape s = projection();
  for (auto _ : state) benchmark::DoNotOptimize(walk(s.array_view()));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(s.volume()));
}
BENCHMARK(BM_OffsetWalk_Projection);

}  // namespace
}  // namespace npu
