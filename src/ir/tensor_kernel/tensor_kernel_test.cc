#include "ir/tensor_kernel/tensor_kernel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ir/pass_ops/stored_testing.h"
#include "utils/core/stored.h"

namespace npu::ir::tensor_kernel {
namespace {

using testing::bad_index;
using testing::decode_error;
using testing::expect_round_trip;
using testing::LeBytes;

AxisTag tag(const char* label) {
  return tag_label(AxisTagLabel{label});
}

TensorDescriptor descriptor(std::uint64_t c) {
  return TensorDescriptor{TaggedShape({{tag("N"), 1}, {tag("C"), c}}), ElementType::Float32{}};
}

Reduce reduce_c() {
  return Reduce{descriptor(8), {tag("C")}, ReduceMode::Max};
}

TensorKernel kernel() {
  return TensorKernel{
      {read::Read{descriptor(8),
                  {read::Padding{tag("C"), 1, 2, PadValue::Min}},
                  {read::Slide{tag("C"), 3}},
                  {read::Stride{tag("C"), 2}},
                  {read::Tile{tag("N"), 4}}},
       read::Read{descriptor(8), {}, {}, {}, {}}},
      EinOps{reduce_c()},
      vector_ops::VectorOps{{vector_ops::Operand{vector_ops::Operand::Tensor{0}}}, {}},
      Write{descriptor(1), descriptor(1)}};
}

TEST(TensorKernelStored, GoldenBytes) {
  const auto d = stored::encode(descriptor(8));
  const auto w = stored::encode(Write{descriptor(1), descriptor(1)});
  // No reduction and no program: two absent tags between the reads and the write.
  EXPECT_EQ(stored::encode(
                TensorKernel{{}, std::nullopt, std::nullopt, Write{descriptor(1), descriptor(1)}}),
            LeBytes().u64(0).u8(0).u8(0).add(w).v);
  // A read with no paddings, slides, strides or tiles: its descriptor and four empty lists.
  EXPECT_EQ(stored::encode(read::Read{descriptor(8), {}, {}, {}, {}}),
            LeBytes().add(d).zeros(32).v);
  // EinOps adds nothing to its Reduce.
  EXPECT_EQ(stored::encode(EinOps{reduce_c()}), stored::encode(reduce_c()));
  EXPECT_EQ(stored::encode(reduce_c()),
            LeBytes().add(d).u64(1).add(stored::encode(tag("C"))).u32(1).v);
  EXPECT_EQ(stored::encode(TacticKernel{kernel(), TacticKernelKind::Elementwise}),
            LeBytes().add(stored::encode(kernel())).u32(3).v);
  // A descriptor with no axes reads back with none.
  expect_round_trip(TensorDescriptor{});
}

TEST(TensorKernelStored, ReadErrors) {
  auto tactic = stored::encode(TacticKernel{kernel(), TacticKernelKind::Binary});
  tactic.back() = 0;              // the last byte of the kind index...
  tactic[tactic.size() - 4] = 4;  // ...which now reads 4
  EXPECT_EQ(decode_error<TacticKernel>(tactic), bad_index(4, 4));
  EXPECT_EQ(decode_error<ReduceMode>(LeBytes().u32(3)), bad_index(3, 3));
  EXPECT_EQ(decode_error<PadValue>(LeBytes().u32(2)), bad_index(2, 2));
  EXPECT_EQ(decode_error<TensorKernel>(LeBytes().u64(0).u8(2)),
            "tag for enum is not valid, found 2");
  auto truncated = stored::encode(kernel());
  truncated.pop_back();
  EXPECT_EQ(decode_error<TensorKernel>(truncated), "io error: unexpected end of file");
}

TEST(TensorKernelStored, RoundTrip) {
  expect_round_trip(kernel());
  expect_round_trip(TacticKernel{kernel(), TacticKernelKind::ReduceByVe});
  TensorKernel bare = kernel();
  bare.reads.clear();
  bare.ein_ops.reset();
  expect_round_trip(bare);
}

}  // namespace
}  // namespace npu::ir::tensor_kernel
