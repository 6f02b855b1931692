#include "ir/graph/resource_lir.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "ir_common/stored_testing.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

namespace npu::ir {
namespace {

using testing::Bytes;
using testing::cat;
using testing::expect_round_trip;
using testing::expect_stored;
using testing::hex;
using testing::str;
using testing::u32le;
using testing::u64le;

Operator named_operator(std::string name) {
  Operator op;
  op.name = std::move(name);
  return op;
}

TensorMap two_tensors() {
  TensorMap map;
  map.push(Tensor(UnlabeledShape{{4}}, ElementType::Float32{}));
  map.push(Tensor(UnlabeledShape{{4}}, ElementType::Float32{}));
  return map;
}

TEST(ResourceLirRecord, StoredForm) {
  expect_stored(WaitTarget{WaitTarget::Dma{isa::CompletionId{3}}}, hex("02 00 00 00 03"));
  expect_stored(WaitTarget{WaitTarget::SubContext{}}, hex("01 00 00 00"));
  EXPECT_EQ(to_debug(WaitTarget{WaitTarget::Dma{isa::CompletionId{3}}}), "Dma(CompletionId(3))");
  expect_stored(ResourceInstruction{ResourceInstruction::Wait{{WaitTarget::MainContext{}}}},
                hex("01 00 00 00  00 00 00 00"));
  expect_stored(ResourceInstruction{ResourceInstruction::Instruction{gir::Instruction()}},
                hex("00 00 00 00  03 00 00 00"));
  EXPECT_ERROR(stored::decode<WaitTarget>(hex("03 00 00 00")),
               "invalid value: integer `3`, expected variant index 0 <= i < 3");

  ResourceExecution step;
  step.instructions = {ResourceInstruction{ResourceInstruction::Wait{{WaitTarget::SubContext{}}}}};
  step.sram_usage = 5;
  step.main_context_id_map.context_map[InstructionIndex(0)] = 1;
  step.dma_completion_id_map.context_map[InstructionIndex(0)] = {2, 3};
  Bytes empty_map = u64le(0);
  expect_stored(step, cat({u64le(1), hex("01 00 00 00  01 00 00 00"), empty_map, empty_map,
                           u64le(0), u64le(5), empty_map, empty_map, empty_map, empty_map, u64le(1),
                           u64le(0), hex("01"), u64le(1), u64le(0), u64le(2), hex("02 03")}));

  ResourceLir lir;
  lir.tensors = two_tensors();
  lir.pe_executions = {ResourcePeExecution{{step}, {}}};
  lir.external_operators = {named_operator("host")};
  expect_round_trip(lir);
}

}  // namespace
}  // namespace npu::ir
