#include "ir/graph/low_level_ir.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "config/presets.h"
#include "ir_common/stored_testing.h"
#include "utils/core/hash.h"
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

TEST(GirInstruction, StoredForm) {
  expect_stored(gir::Instruction(), hex("03 00 00 00"));
  Bytes load = hex("01 00 00 00  01 00 00 00 00 00 00 00  02 00 00 00 00 00 00 00");
  ASSERT_EQ(load.size(), 20u);
  expect_stored(gir::Instruction(gir::Instruction::Load{TensorIndex(1), TensorIndex(2)}), load);
  // 28 bytes and 8 per offset.
  expect_stored(gir::Instruction(gir::Instruction::Store{TensorIndex(1), TensorIndex(2), {5, 6}}),
                cat({u32le(2), u64le(1), u64le(2), u64le(2), u64le(5), u64le(6)}));
  // An operator step is the index and the operator record.
  Operator op = named_operator("conv1");
  expect_stored(gir::Instruction(gir::Instruction::Operator{op}),
                cat({u32le(0), stored::encode(op)}));
  EXPECT_EQ(stored::encode(op).size(), 8u + 5u + stored::stored_size(op.option));

  EXPECT_ERROR(stored::decode<gir::Instruction>(hex("04 00 00 00")),
               "invalid value: integer `4`, expected variant index 0 <= i < 4");
  EXPECT_ERROR(stored::decode<gir::Instruction>(cat({u32le(2), u64le(1), u64le(2), u64le(3)})),
               "io error: unexpected end of file");
}

TEST(GirInstruction, DebugText) {
  EXPECT_EQ(to_debug(gir::Instruction()), "Barrier");
  EXPECT_EQ(to_debug(gir::Instruction(gir::Instruction::Load{TensorIndex(1), TensorIndex(2)})),
            "Load { input: TensorIndex(1), output: TensorIndex(2) }");
  EXPECT_EQ(
      to_debug(gir::Instruction(gir::Instruction::Store{TensorIndex(1), TensorIndex(2), {5}})),
      "Store { input: TensorIndex(1), output: TensorIndex(2), offset: [5] }");
  std::string text = to_debug(gir::Instruction(gir::Instruction::Operator{named_operator("a")}));
  EXPECT_TRUE(text.starts_with("Operator { operator: Operator { name: \"a\", option: ")) << text;
  EXPECT_EQ(hash_value(gir::Instruction()), hash_value(gir::Instruction()));
  EXPECT_NE(hash_value(gir::Instruction()),
            hash_value(gir::Instruction(gir::Instruction::Load{TensorIndex(1), TensorIndex(2)})));
}

TEST(LowLevelIrRecords, IdsAndPageTableUpdates) {
  expect_stored(PeIndex(2), u64le(2));
  EXPECT_EQ(to_debug(ExecutionIndex(3)), "ExecutionIndex(3)");
  expect_stored(PageTableUpdate{PageTableUpdate::Physical{}}, hex("01 00 00 00"));
  expect_stored(
      PageTableUpdate{PageTableUpdate::Virtual{{{VirtualPageNumber(4), PhysicalPageNumber(9)}}}},
      cat({u32le(0), u64le(1), u64le(4), u64le(9)}));
  EXPECT_ERROR(stored::decode<PageTableUpdate>(hex("02 00 00 00")),
               "invalid value: integer `2`, expected variant index 0 <= i < 2");

  AddressMap<std::uint32_t> addresses;
  addresses.address_map[TensorIndex(7)] = 0x40;
  addresses.address_map[TensorIndex(3)] = 0x10;
  // Ascending tensor order whatever the insertion order.
  expect_stored(addresses, cat({u64le(2), u64le(3), u32le(0x10), u64le(7), u32le(0x40)}));
}

TEST(LowLevelIrRecords, ProfileSymbols) {
  ProfileSymbol load{ProfileSymbol::AsyncLoadBegin{InstructionIndex(3), isa::CompletionId{1}}};
  EXPECT_EQ(to_debug(load), "AsyncLoadBegin(InstructionIndex(3), CompletionId(1))");
  expect_stored(load, cat({u32le(1), u64le(3), hex("01")}));
  expect_stored(ProfileSymbol{ProfileSymbol::LirInstruction{InstructionIndex(5)}},
                cat({u32le(0), u64le(5)}));
  expect_stored(ProfileSymbol{ProfileSymbol::AsyncIoWaitEnd{isa::CompletionId{2}}},
                hex("03 00 00 00 02"));
  expect_stored(ProfileSymbol{ProfileSymbol::TaskEnd{}}, hex("05 00 00 00"));
  EXPECT_EQ(to_debug(ProfileSymbol{ProfileSymbol::TaskBegin{}}), "TaskBegin");
  EXPECT_ERROR(stored::decode<ProfileSymbol>(hex("06 00 00 00")),
               "invalid value: integer `6`, expected variant index 0 <= i < 6");
  expect_stored(isa::ProfileTypeIndex::LastStodBytes, u32le(30));
  EXPECT_ERROR(stored::decode<isa::ProfileTypeIndex>(u32le(31)),
               "invalid value: integer `31`, expected variant index 0 <= i < 31");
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
  step.trf_address_map.address_map[TensorIndex(0)] = isa::TrfAddress{8};
  step.vacc_address_map.address_map[TensorIndex(1)] = 1;
  expect_stored(
      step, cat({u64le(2), stored::encode(step.instructions[0]), hex("03 00 00 00"), u64le(1),
                 u64le(1), u32le(32), u64le(1), u32le(1), u64le(3), u64le(4096), u64le(1), u64le(0),
                 u32le(8), u64le(0), u64le(0), u64le(1), u64le(1), u32le(1)}));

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
