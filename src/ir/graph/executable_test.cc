#include <gtest/gtest.h>

#include <cstdint>

#include "config/presets.h"
#include "ir/graph/low_level_ir.h"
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

ProgramDescription description() {
  ProgramDescription d;
  d.dram_usage = 1024;
  d.sram_usage = 64;
  d.config = config::Config::from_preset(config::Preset::Sorvan);
  d.task_execution_map[{PeIndex(0), ExecutionIndex(1)}] = {isa::PeId{1}, isa::TaskInfoIndex{2},
                                                           std::nullopt};
  d.task_execution_map[{PeIndex(1), ExecutionIndex(0)}] = {isa::PeId{3}, isa::TaskInfoIndex{4},
                                                           isa::InstructionAddress{0x100}};
  d.instruction_size_map[{PeIndex(0), ExecutionIndex(1), InstructionIndex(2)}] = 12;
  d.profile_symbol_map.emplace_back(
      PeIndex(0), ExecutionIndex(1),
      std::pair{isa::ProfileTypeIndex::CycleCount, ProfileSymbol{ProfileSymbol::TaskBegin{}}});
  return d;
}

TEST(ProgramDescriptionRecord, StoredForm) {
  ProgramDescription d = description();
  Bytes tasks = cat({u64le(2),
                     // an absent address: one zero tag byte after the two u8 fields
                     u64le(0), u64le(1), hex("01 02 00"),
                     // a present one: 01 and four bytes
                     u64le(1), u64le(0), hex("03 04 01"), u32le(0x100)});
  Bytes sizes = cat({u64le(1), u64le(0), u64le(1), u64le(2), u64le(12)});
  Bytes symbols = cat({u64le(1), u64le(0), u64le(1), u32le(0), u32le(4)});
  expect_stored(d, cat({u64le(1024), u64le(64), stored::encode(d.config), tasks, sizes, symbols}));

  // A key stored twice keeps the later value.
  Bytes twice = cat({u64le(1024), u64le(64), stored::encode(d.config), u64le(2), u64le(0), u64le(1),
                     hex("01 02 00"), u64le(0), u64le(1), hex("05 06 00"), u64le(0), u64le(0)});
  ProgramDescription back = unwrap(stored::decode<ProgramDescription>(twice));
  ASSERT_EQ(back.task_execution_map.size(), 1u);
  EXPECT_EQ(std::get<0>(back.task_execution_map.begin()->second), isa::PeId{5});

  Bytes bad_tag = cat({u64le(0), u64le(0), stored::encode(d.config), u64le(1), u64le(0), u64le(1),
                       hex("01 02 02")});
  EXPECT_ERROR(stored::decode<ProgramDescription>(bad_tag), "tag for enum is not valid, found 2");
}

TEST(ExecutableRecord, StoredForm) {
  EXPECT_EQ(stored::encode(LowLevelIr{}), Bytes(56, 0));

  Execution step;
  step.instructions = {gir::Instruction(gir::Instruction::Load{TensorIndex(0), TensorIndex(1)}),
                       gir::Instruction()};
  step.address_map.address_map[TensorIndex(1)] = 32;
  step.virtual_to_physical_update = {PageTableUpdate{PageTableUpdate::Physical{}}};
  step.base_physical_page = 3;
  step.sram_usage = 4096;
  step.trf_address_map.address_map[TensorIndex(0)] = isa::TrfAddress{isa::TrfAddress::Part::Full};
  step.vacc_address_map.address_map[TensorIndex(1)] = 1;
  expect_stored(
      step, cat({u64le(2), stored::encode(step.instructions[0]), hex("03 00 00 00"), u64le(1),
                 u64le(1), u32le(32), u64le(1), u32le(1), u64le(3), u64le(4096), u64le(1), u64le(0),
                 u32le(2), u64le(0), u64le(0), u64le(1), u64le(1), u32le(1)}));

  Executable exe;
  exe.program_binary = {0xde, 0xad};
  exe.description = description();
  exe.low_level_ir.tensors.push(Tensor());
  exe.low_level_ir.inputs = {TensorIndex(0)};
  exe.low_level_ir.address_map.address_map[TensorIndex(0)] = isa::DramAddress{0x1000};
  exe.low_level_ir.pe_executions = {PeExecution{{step}, {}}};
  exe.low_level_ir.external_operators = {named_operator("host")};
  Bytes bytes = stored::encode(exe);
  EXPECT_EQ(bytes, cat({u64le(2), hex("de ad"), stored::encode(exe.description),
                        stored::encode(exe.low_level_ir)}));
  expect_round_trip(exe);

  // Extra bytes after the value are ignored.
  Bytes longer = cat({bytes, hex("00 01 02")});
  EXPECT_EQ(unwrap(stored::decode<Executable>(longer)), exe);
  // Cut inside the hardware configuration.
  Bytes cut(bytes.begin(), bytes.begin() + 10 + 16 + 100);
  EXPECT_ERROR(stored::decode<Executable>(cut), "io error: unexpected end of file");
}

}  // namespace
}  // namespace npu::ir
