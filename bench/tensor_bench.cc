// Tensor records: copying a tensor with large data (the storage is shared,
// not copied), building lookup tables, and the zero fills.

#include <benchmark/benchmark.h>

#include "ir_common/tensor/lookup_table.h"
#include "ir_common/tensor/table_functions.h"
#include "ir_common/tensor/tensor.h"

namespace {

using namespace npu;

void BM_CopyTensorWithData(benchmark::State& state) {
  Tensor t(UnlabeledShape({1024, 1024}), ElementType::Float32{});
  t.buffer = Buffer::create(t.size_in_bytes());
  t.name = "model/layer/weight";
  for (auto _ : state) {
    Tensor copy = t;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyTensorWithData);

template <typename O>
void function_table_loop(benchmark::State& state, const ElementType& type) {
  TableQuantization q{0.05, 3, 0.02, -5};
  for (auto _ : state) {
    Tensor table =
        lookup_table<O>([&] { return function_table<std::int8_t, O>(table_fn::Gelu{}, q); }, type);
    benchmark::DoNotOptimize(table);
  }
}
void BM_FunctionTableI8(benchmark::State& state) {
  function_table_loop<std::int8_t>(state, ElementType::new_int8(-5, 0.02).value());
}
BENCHMARK(BM_FunctionTableI8);

void BM_FunctionTableBf16(benchmark::State& state) {
  function_table_loop<bf16>(state, ElementType::Bfloat16{});
}
BENCHMARK(BM_FunctionTableBf16);

void BM_DivideConstantTable(benchmark::State& state) {
  auto div = alu::DivRequantizer::create(128, 120, 130, 0.1, 0.05, 0.2);
  for (auto _ : state) {
    auto table = div_constant_table<std::uint8_t>(div, 140, CodeOperand::Second);
    benchmark::DoNotOptimize(table);
  }
}
BENCHMARK(BM_DivideConstantTable);

void BM_FillZeros(benchmark::State& state) {
  Tensor t(UnlabeledShape({static_cast<std::uint64_t>(state.range(0))}),
           ElementType::new_uint8(128, 1.0).value());
  for (auto _ : state) {
    t.fill_zeros();
    benchmark::DoNotOptimize(t.buffer);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillZeros)->Arg(1 << 20);

}  // namespace
