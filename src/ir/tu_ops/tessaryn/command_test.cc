#include "ir/tu_ops/tessaryn/command.h"

#include <gtest/gtest.h>

#include "ir/tu_ops/stored_testing.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::tu_ops::tessaryn {
namespace {

using namespace npu::ir::tu_ops::stored_testing;

CommandParallelCopy parallel_copy() {
  CommandParallelCopy c;
  c.input_shape = small_shape();
  c.element_type = bf16();
  c.partitioning_axis = 2;
  c.partitioning_axis_size = 64;
  c.in_slice_axis_size = 8;
  c.ranges = {{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}, {10, 11, 12}}};
  return c;
}

CommandTuExec tu_exec() {
  CommandTuExec c;
  c.fetch_unit.fetch_sequencer.sequencer.source_shape = small_shape();
  c.fetch_unit.fetch_network.words_per_packet = 4;
  c.operation_unit = OperationUnit{};
  c.operation_unit->dot_product_engine.mac_rows = 8;
  c.global_adder_tree = GlobalAdderTree{};
  c.global_adder_tree->promoted_axes = {1};
  VePass pass;
  pass.segments = 3;
  c.pass_op = pass;
  c.cast_compaction = CastCompaction{};
  c.transpose_engine = TransposeEngine{};
  c.commit_to = {CommitToTrf{{WriteToRegisterFile{}, 4}}};
  c.output_shape = small_shape();
  c.context = {ExecutionContext::Main{true}};
  c.context_id = {ExecutionContextId::Id{7}};
  c.num_exec = 2;
  return c;
}

TEST(TessarynCommand, RoundTrips) {
  CommandVoid void_command{
      100, ProjectionShape{}, BufferType::Vrf, bf16(), {ExecutionContext::Sub{}}};
  expect_round_trips(Command(TuExec{tu_exec()}), Command(TuExec{}), Command(StoTrf{{{}, 9}}),
                     Command(StoVrf{}), Command(StoTab{{{}, {}, {}, 3}}),
                     Command(ParallelCopy{parallel_copy()}), Command(Void{void_command}));
  for (const auto& to :
       {CommitTo{CommitToSram{}}, CommitTo{CommitToTrf{{{}, 8}}}, CommitTo{CommitToVrf{}}})
    expect_round_trip(to);
}

TEST(TessarynCommand, StoredBytes) {
  CommandVoid v{100, ProjectionShape{}, BufferType::Acc, bf16(), {ExecutionContext::Sub{}}};
  EXPECT_EQ(enc(Command(Void{v})), cat({u32le(5), u64le(100), enc(v.output_shape), u32le(5),
                                        enc(v.output_element_type), enc(v.execution_context)}));

  // The store into the tensor register file has no count or length around
  // its record: the load, its MAC rows and context, then the offset.
  CommandStoTrf sto{LoadTensorRegisterFile{}, 16};
  sto.load_tensor_register_file.load_register_file.write_to_rf.rf_size = 32;
  sto.load_tensor_register_file.mac_rows = 4;
  sto.load_tensor_register_file.execution_context = {ExecutionContext::Sub{}};
  EXPECT_EQ(enc(Command(StoTrf{sto})),
            cat({u32le(1), enc(sto.load_tensor_register_file.load_register_file), u64le(4),
                 u32le(1), u64le(16)}));

  EXPECT_EQ(enc(CommitTo{CommitToVrf{}}), u32le(2));
  CommitTo trf{CommitToTrf{{WriteToRegisterFile{}, 4}}};
  EXPECT_EQ(enc(trf), cat({u32le(1), enc(WriteToRegisterFile{}), u64le(4)}));

  // Ranges: the count, then 48 bytes per range.
  CommandParallelCopy copy = parallel_copy();
  copy.ranges.clear();
  Bytes head = cat({enc(copy.input_shape),
                    enc(copy.output_shape),
                    enc(copy.element_type),
                    {2},
                    u64le(64),
                    u64le(8)});
  EXPECT_EQ(enc(copy), cat({head, u64le(0)}));
  copy.ranges = {{{1, 2, 3}, {4, 5, 6}}};
  EXPECT_EQ(enc(copy),
            cat({head, u64le(1), u64le(1), u64le(2), u64le(3), u64le(4), u64le(5), u64le(6)}));

  // An execution with none of its five optional blocks; then with all of them.
  CommandTuExec bare;
  Bytes tail = cat({enc(bare.commit_to), enc(bare.output_shape), enc(bare.context),
                    enc(bare.context_id), u64le(0)});
  EXPECT_EQ(enc(bare), cat({enc(bare.fetch_unit), {0, 0, 0, 0, 0}, tail}));
  CommandTuExec full = tu_exec();
  EXPECT_EQ(enc(full), cat({enc(full.fetch_unit),
                            {1},
                            enc(*full.operation_unit),
                            {1},
                            enc(*full.global_adder_tree),
                            {1},
                            enc(*full.pass_op),
                            {1},
                            enc(*full.cast_compaction),
                            {1},
                            enc(*full.transpose_engine),
                            enc(full.commit_to),
                            enc(full.output_shape),
                            u32le(0),
                            {1},
                            u32le(1),
                            u64le(7),
                            u64le(2)}));
}

TEST(TessarynCommand, ReadErrors) {
  auto variant_error = [](int index, int count) {
    return "invalid value: integer `" + std::to_string(index) +
           "`, expected variant index 0 <= i < " + std::to_string(count);
  };
  EXPECT_EQ(read_error<Command>(u32le(6)), variant_error(6, 6));
  EXPECT_EQ(read_error<CommitTo>(u32le(3)), variant_error(3, 3));
  EXPECT_EQ(read_error<CommandVoid>(cat({u64le(1), enc(ProjectionShape{}), u32le(7)})),
            variant_error(7, 7));

  // An optional block whose tag is neither 0 nor 1.
  CommandTuExec bare;
  Bytes bytes = enc(bare);
  bytes[enc(bare.fetch_unit).size() + 3] = 2;
  EXPECT_EQ(read_error<CommandTuExec>(bytes), "tag for enum is not valid, found 2");

  // A store whose input ends inside its offset: no command.
  Bytes sto = enc(Command(StoTrf{{{}, 0x0102030405060708}}));
  for (std::size_t cut = 1; cut <= 8; ++cut)
    EXPECT_EQ(read_error<Command>(Bytes(sto.begin(), sto.end() - cut)),
              "io error: unexpected end of file");
  Bytes ranges = enc(parallel_copy());
  ranges.resize(ranges.size() - 20);
  EXPECT_EQ(read_error<CommandParallelCopy>(ranges), "io error: unexpected end of file");
}

TEST(TessarynCommand, DebugText) {
  EXPECT_EQ(to_debug(CommitTo{CommitToVrf{}}), "Vrf");
  EXPECT_EQ(to_debug(CommandParallelCopyRange{1, 2, 3}),
            "CommandParallelCopyRange { source_offset: 1, destination_offset: 2, size: 3 }");
  EXPECT_TRUE(to_debug(Command(StoTrf{{{}, 16}}))
                  .starts_with("StoTrf { inner: CommandStoTrf { load_tensor_register_file: "));
  EXPECT_TRUE(to_debug(Command(Void{})).starts_with("Void { inner: CommandVoid { num_cycle: 0, "));
}

}  // namespace
}  // namespace npu::ir::tu_ops::tessaryn
