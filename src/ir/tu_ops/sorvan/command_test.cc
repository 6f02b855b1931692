#include "ir/tu_ops/sorvan/command.h"

#include <gtest/gtest.h>

#include "ir/tu_ops/stored_testing.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::tu_ops::sorvan {
namespace {

using namespace npu::ir::tu_ops::stored_testing;

FetchNetwork network() {
  FetchNetwork n;
  n.input_shape = small_shape();
  n.element_type = bf16();
  n.words_per_packet = 4;
  n.broadcast_kind = {BroadcastKindInnerBroadcast{2}};
  n.flit_size = 32;
  n.feed_to_dpe = true;
  return n;
}

LoadRegisterFile load() {
  LoadRegisterFile l;
  l.fetch_network = network();
  l.write_to_rf.register_file_type = tessaryn::RegisterFileType::VectorRegisterFile;
  l.write_to_rf.source_shape = small_shape();
  l.write_to_rf.rf_size = 64;
  l.write_to_rf.flit_size = 32;
  l.buffer = Buffer::from_bytes(Bytes{1, 2, 3});
  return l;
}

FetchSequencer padded_sequencer() {
  FetchSequencer s;
  s.sequencer.source_shape = small_shape();
  s.sequencer.element_type = bf16();
  s.sequencer.target_tail_shape_alignment = 8;
  s.padding = {FetchPaddingLastAxisPad{tag_label("W"), {}, {RightPaddingValidCount{5}}}};
  return s;
}

CommitUnit commit_unit() {
  CommitUnit c;
  c.input_shape = small_shape();
  c.element_type = ElementType::unit_range_int8();
  c.output_tail_shape_alignment = 16;
  c.axis_order = {2, 0, 1};
  c.padding_info_map = {PaddingInfo{1, 2}, PaddingInfo{0, 3}};
  c.axis_info_map = {{AxisInfoLeaf{}}, {AxisInfoMerged{0, 1}}};
  return c;
}

CommandTuExec tu_exec() {
  CommandTuExec c;
  c.fetch_unit = {padded_sequencer(), network()};
  c.global_adder_tree = GlobalAdderTree{small_shape(), bf16(), ContractionMode::Max, 1, {0, 2}};
  OperationUnit op;
  op.feed_buffer.input_shape = small_shape();
  op.feed_buffer.tilings = {1, 4};
  op.feed_buffer.operations = {{tessaryn::InitialOperation::Slice{1}}};
  op.feed_buffer.sliding = {2, {3}, 1};
  op.tensor_register_file_sequencer.mac_rows = 8;
  op.dot_product_engine.head_contraction_mode = {HeadContractionModeAdd{{1, 2}}};
  op.dot_product_engine.tail_contraction_mode = {TailContractionModeMax{3}};
  op.dot_product_engine.mac_rows = 8;
  c.operation_unit = op;
  c.transpose_engine = TransposeEngine{true, small_shape(), BufferShape{}, bf16()};
  c.commit_unit = commit_unit();
  c.output_shape = small_shape();
  c.output_element_type = bf16();
  return c;
}

TEST(SorvanCommand, RoundTrips) {
  expect_round_trips(Command(TuExec{tu_exec()}), Command(TuExec{}),
                     Command(StoTrf{CommandStoTrf{load()}}), Command(StoVrf{CommandStoVrf{}}),
                     padded_sequencer(), network(), commit_unit(), load());
  for (const auto& kind :
       {BroadcastKind{BroadcastKindDirect{}}, BroadcastKind{BroadcastKindInnerBroadcast{1}},
        BroadcastKind{BroadcastKindOuterBroadcast{2}}, BroadcastKind{BroadcastKindTranspose{3}}})
    expect_round_trip(kind);
}

TEST(SorvanCommand, StoredBytes) {
  // The two register-file stores hold the same record and differ in their
  // variant index only.
  Bytes trf = enc(Command(StoTrf{CommandStoTrf{load()}}));
  Bytes vrf = enc(Command(StoVrf{CommandStoVrf{load()}}));
  EXPECT_EQ(trf, cat({u32le(1), enc(load())}));
  EXPECT_EQ(vrf, cat({u32le(2), enc(load())}));

  EXPECT_EQ(enc(BroadcastKind{BroadcastKindTranspose{2}}), cat({u32le(3), u64le(2)}));

  // Without padding the fetch sequencer ends with the padding's index after
  // its optional buffer.
  FetchSequencer plain;
  EXPECT_EQ(enc(plain), cat({enc(plain.sequencer), {0}, u32le(0)}));
  FetchSequencer with_buffer;
  with_buffer.buffer = Buffer::from_bytes(Bytes{9});
  EXPECT_EQ(enc(with_buffer), cat({enc(with_buffer.sequencer), {1}, u64le(1), {9}, u32le(0)}));

  // A padded last axis: the index, the tag, the left and the right padding.
  FetchSequencer padded = padded_sequencer();
  const auto& pad = std::get<FetchPaddingLastAxisPad>(padded.padding.value);
  EXPECT_EQ(enc(padded.padding),
            cat({u32le(1), enc(pad.last_axis), enc(pad.left_padding), u32le(1), u64le(5)}));
  EXPECT_EQ(enc(RightPadding{}), u32le(0));

  // Axes of the commit unit: a leaf is its index alone, a merged axis 20 bytes.
  EXPECT_EQ(enc(AxisInfo{AxisInfoMerged{0, 1}}), cat({u32le(1), u64le(0), u64le(1)}));
  EXPECT_EQ(enc(AxisInfo{}), u32le(0));

  // The optional blocks of an execution: one tag byte each, the adder tree
  // before the operation unit.
  CommandTuExec bare;
  EXPECT_EQ(enc(Command(TuExec{bare})), cat({u32le(0),
                                             enc(bare.fetch_unit),
                                             {0, 0, 0},
                                             enc(bare.commit_unit),
                                             enc(bare.output_shape),
                                             enc(bare.output_element_type)}));
  CommandTuExec full = tu_exec();
  EXPECT_EQ(enc(full), cat({enc(full.fetch_unit),
                            {1},
                            enc(*full.global_adder_tree),
                            {1},
                            enc(*full.operation_unit),
                            {1},
                            enc(*full.transpose_engine),
                            enc(full.commit_unit),
                            enc(full.output_shape),
                            enc(full.output_element_type)}));

  // The reduction selectors of the dot-product engine.
  EXPECT_EQ(enc(HeadContractionMode{HeadContractionModeAdd{{1, 2}}}),
            cat({u32le(1), u64le(2), u64le(1), u64le(2)}));
  EXPECT_EQ(enc(HeadContractionMode{HeadContractionModeMax{}}), u32le(2));
  EXPECT_EQ(enc(TailContractionMode{TailContractionModeMax{3}}), cat({u32le(2), u64le(3)}));
}

TEST(SorvanCommand, LayoutsSharedWithTheSecondGeneration) {
  // The left padding is the second generation's: 4 or 12 bytes.
  FetchPadding pad{FetchPadding::LastAxisPad{
      tag_label("W"), {tessaryn::LeftPadding::Padding{3}}, {RightPadding::None{}}}};
  EXPECT_EQ(enc(pad), cat({u32le(1), enc(tag_label("W")), u32le(1), u64le(3), u32le(0)}));

  // The feed buffer is the first five fields of the second generation's.
  tessaryn::FeedBuffer second;
  second.input_shape = small_shape();
  second.element_type = bf16();
  second.operations = {{tessaryn::InitialOperation::ZeroPadLeft{2}},
                       {tessaryn::InitialOperation::Slice{5}}};
  second.sliding = {3, {4, 5}, 1};
  second.tilings = {2};
  second.num_channels = 7;
  second.input_transpose = true;
  second.initial_shift_dim = {tessaryn::OptionInitialShiftDim::Some{3}};
  FeedBuffer first{second.input_shape, second.element_type, second.operations, second.sliding,
                   second.tilings};
  Bytes first_bytes = enc(first);
  Bytes second_bytes = enc(second);
  ASSERT_EQ(second_bytes.size(), first_bytes.size() + 8 + 1 + 12);
  EXPECT_EQ(Bytes(second_bytes.begin(), second_bytes.begin() + first_bytes.size()), first_bytes);
  expect_round_trip(first);

  // The register-file write starts with the register file it writes.
  WriteToRegisterFile write;
  write.register_file_type = tessaryn::RegisterFileType::VectorRegisterFile;
  Bytes write_bytes = enc(write);
  EXPECT_EQ(Bytes(write_bytes.begin(), write_bytes.begin() + 4), u32le(1));
  EXPECT_EQ(write_bytes.size(),
            4 + enc(write.source_shape).size() + enc(write.element_type).size() + 6 * 8);
}

TEST(SorvanCommand, ReadErrors) {
  auto variant_error = [](int index, int count) {
    return "invalid value: integer `" + std::to_string(index) +
           "`, expected variant index 0 <= i < " + std::to_string(count);
  };
  EXPECT_EQ(read_error<Command>(u32le(3)), variant_error(3, 3));
  EXPECT_EQ(read_error<BroadcastKind>(cat({u32le(4), u64le(0)})), variant_error(4, 4));
  EXPECT_EQ(read_error<FetchPadding>(u32le(2)), variant_error(2, 2));
  EXPECT_EQ(read_error<RightPadding>(u32le(2)), variant_error(2, 2));
  EXPECT_EQ(read_error<AxisInfo>(u32le(2)), variant_error(2, 2));
  EXPECT_EQ(read_error<HeadContractionMode>(u32le(3)), variant_error(3, 3));
  EXPECT_EQ(read_error<TailContractionMode>(u32le(3)), variant_error(3, 3));
  GlobalAdderTree tree;
  Bytes tree_bytes = enc(tree);
  Bytes mode_at = cat({enc(tree.input_shape), enc(tree.element_type)});
  tree_bytes[mode_at.size()] = 2;
  EXPECT_EQ(read_error<GlobalAdderTree>(tree_bytes), variant_error(2, 2));

  // A buffer tag other than 0 or 1, a flag byte other than 0 or 1.
  FetchSequencer seq;
  Bytes seq_bytes = enc(seq);
  seq_bytes[enc(seq.sequencer).size()] = 2;
  EXPECT_EQ(read_error<FetchSequencer>(seq_bytes), "tag for enum is not valid, found 2");
  FetchNetwork net = network();
  Bytes net_bytes = enc(net);
  net_bytes.back() = 2;
  EXPECT_EQ(read_error<FetchNetwork>(net_bytes),
            "invalid u8 while decoding bool, expected 0 or 1, found 2");
  TransposeEngine te;
  EXPECT_EQ(read_error<TransposeEngine>(cat({{7}, enc(te)})),
            "invalid u8 while decoding bool, expected 0 or 1, found 7");

  // Input that ends inside a field.
  Bytes command = enc(Command(TuExec{tu_exec()}));
  command.pop_back();
  EXPECT_EQ(read_error<Command>(command), "io error: unexpected end of file");
}

TEST(SorvanCommand, ReadsAsAWholeOrNotAtAll) {
  // Surplus bytes after a complete command are left unread.
  Bytes bytes = cat({enc(Command(StoVrf{CommandStoVrf{load()}})), {0xAA, 0xBB}});
  auto back = stored::decode<Command>(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(*back == Command(StoVrf{CommandStoVrf{load()}}));
}

TEST(SorvanCommand, DebugText) {
  EXPECT_EQ(to_debug(HeadContractionMode{}), "None");
  EXPECT_EQ(to_debug(HeadContractionMode{HeadContractionModeAdd{{1, 2}}}), "Add { axes: [1, 2] }");
  EXPECT_EQ(to_debug(HeadContractionMode{HeadContractionModeMax{}}), "Max");
  EXPECT_EQ(to_debug(TailContractionMode{}), "None");
  EXPECT_EQ(to_debug(TailContractionMode{TailContractionModeAdd{2}}), "Add { num_axes: 2 }");
  EXPECT_EQ(to_debug(TailContractionMode{TailContractionModeMax{3}}), "Max { num_axes: 3 }");
  EXPECT_EQ(to_debug(BroadcastKind{BroadcastKindTranspose{2}}), "Transpose { num_inner_axes: 2 }");
  EXPECT_EQ(to_debug(AxisInfo{AxisInfoMerged{0, 1}}), "Merged { outer: 0, inner: 1 }");
  EXPECT_TRUE(
      to_debug(Command(StoTrf{}))
          .starts_with("StoTrf(CommandStoTrf { load_tensor_register_file: LoadRegisterFile { "));
}

}  // namespace
}  // namespace npu::ir::tu_ops::sorvan
