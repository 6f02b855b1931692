// A round trip over representative values of every tensor-unit block record.

#include <gtest/gtest.h>

#include <functional>

#include "ir/tu_ops/tessaryn/common.h"
#include "ir/tu_ops/tessaryn/composition.h"
#include "ir/tu_ops/tessaryn/testing.h"

namespace npu::ir::tu_ops::tessaryn {
namespace {

using namespace testing;

FetchNetwork sample_network() {
  return FetchNetwork{sample_shape(), f32(), 8, {BroadcastKind::Transpose{1, 2}}, 32, false};
}

WriteToRegisterFile sample_write() {
  return WriteToRegisterFile{
      RegisterFileType::TensorRegisterFile, sample_shape(), f32(), 0, 16, 64, 2, 1, 32};
}

TensorUnit bare_unit() {
  TensorUnit u;
  u.fetch_sequencer.sequencer = sample_sequencer();
  u.fetch_network = sample_network();
  u.commit_unit.input_shape = sample_shape();
  u.commit_unit.input_element_type = f32();
  u.output_shape = sample_shape();
  u.context = {ExecutionContext::Sub{}};
  return u;
}

TensorUnit full_unit() {
  TensorUnit u = bare_unit();
  u.fetch_sequencer.buffer = Buffer::from_bytes(std::vector<std::uint8_t>{1, 2, 3});
  u.fetch_sequencer.fetch_mode = {TableLookUp{{9, 8}, ElementType::Bfloat16{}, 2}};
  u.fetch_sequencer.padding = {FetchPadding::LastAxisPad{
      7, tag_label("W"), {LeftPadding::Padding{1}}, {RightPadding::FixedValidCount{{3, 4}}}}};
  u.fetch_sequencer.conversion = {FetchConversion::DequantizePerTensor{f32()}};
  u.fetch_sequencer.interleaving_inner_axis = tag_label("C");
  u.fetch_sequencer.custom_bases = std::vector<std::uint64_t>{0, 64};
  LoadRegisterFile load{sample_network(), sample_write(), std::nullopt};
  u.load_tensor_register_file = LoadTensorRegisterFile{load, 2, {ExecutionContext::Main{true}}};
  u.operation_unit =
      OperationUnit{FeedBuffer{sample_shape(),
                               f32(),
                               {{InitialOperation::Slice{1}}},
                               {3, {4, 5}, 1},
                               {2},
                               2,
                               true,
                               {OptionInitialShiftDim::Some{1}}},
                    TensorRegisterFileSequencer{sample_sequencer(), 2,
                                                RegReadCacheMode::RegReadCacheNormalMode, false},
                    DotProductEngine{sample_shape(),
                                     f32(),
                                     f32(),
                                     {HeadContractionMode::ContractionByAdd{{0}}},
                                     {},
                                     2,
                                     AccMajorMode::RowMajor}};
  u.global_adder_tree = GlobalAdderTree{sample_shape(),
                                        f32(),
                                        GatContractionMode::GatMax,
                                        1,
                                        {},
                                        {},
                                        {},
                                        {},
                                        {},
                                        {ExecutionContextId::Id{3}}};
  u.vector_register_file_unit = VectorRegisterFileUnit{
      load,
      {{{OptionVectorRegisterFileIndexer::Some{
           {sample_sequencer(), TessarynAlu::FpExp, VrfReadMode::ContiguousRead, {}}}}},
       {}}};
  VectorEngine ve;
  ve.input_shape = sample_shape();
  ve.element_type = f32();
  ve.register_file = {OptionRegisterFile::Some{sample_shape(), f32()}};
  ve.clip = {OptionClip::Some{-1, 1}};
  ve.quantization_parameters = {
      OptionQuantizationParameters::Some{f32(), {OptionElementTypes::Some{{f32()}}}, f32()}};
  ve.tessaryn_alu = {OptionTessarynAlu::Some{TessarynAlu::LogicXor}};
  u.vector_engine = ve;
  u.local_vector_reduce_tree = LocalVectorReduceTree{sample_shape(),
                                                     TaggedShape({AxisTagSize(tag_label("H"), 2)}),
                                                     f32(),
                                                     LvContractionMode::LvMin,
                                                     {},
                                                     {}};
  u.cast_compaction = CastCompaction{sample_shape(), ElementType::Bfloat16{}, 2, {}};
  u.transpose_engine = TransposeEngine{
      {TransposeOption::SwapLastAxes{2}}, sample_shape(), sample_shape(), f32(), {}, {}};
  u.gat_after_ve = true;
  u.context = {ExecutionContext::Main{true}};
  u.context_id = {ExecutionContextId::Id{11}};
  u.write_to_tensor_register_file = {OptionWriteToTensorRegisterFile::Some{sample_write(), 4}};
  return u;
}

// One representative value or more per record family.
TEST(TensorUnitBlocksStored, RoundTripEveryFamily) {
  TensorUnit full = full_unit();
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"sequencer", [] { expect_round_trip(sample_sequencer()); }},
      {"fetch sequencer", [&] { expect_round_trip(full.fetch_sequencer); }},
      {"fetch network", [&] { expect_round_trip(full.fetch_network); }},
      {"fetch unit",
       [&] {
         expect_round_trip(FetchUnit{full.fetch_sequencer, full.fetch_network});
       }},
      {"feed buffer", [&] { expect_round_trip(full.operation_unit->feed_buffer); }},
      {"operation unit", [&] { expect_round_trip(*full.operation_unit); }},
      {"load tensor register file", [&] { expect_round_trip(*full.load_tensor_register_file); }},
      {"vector register file unit", [&] { expect_round_trip(*full.vector_register_file_unit); }},
      {"vector engine", [&] { expect_round_trip(*full.vector_engine); }},
      {"global adder tree", [&] { expect_round_trip(*full.global_adder_tree); }},
      {"local vector reduce tree", [&] { expect_round_trip(*full.local_vector_reduce_tree); }},
      {"cast compaction", [&] { expect_round_trip(*full.cast_compaction); }},
      {"transpose engine", [&] { expect_round_trip(*full.transpose_engine); }},
      {"commit unit", [&] { expect_round_trip(full.commit_unit); }},
      {"tensor unit, bare", [] { expect_round_trip(bare_unit()); }},
      {"tensor unit, full", [&] { expect_round_trip(full); }},
      {"tensor units",
       [&] {
         expect_round_trip(std::vector<TensorUnit>{full, bare_unit()});
       }},
      {"rhs id",
       [] {
         expect_round_trip(RhsId{RhsId::Vacc{1, 2}});
       }},
      {"tile",
       [] {
         expect_round_trip(Tile{{InnerMostTail{}}, tag_label("H"), 3});
       }},
      {"slice",
       [] {
         expect_round_trip(Slice{tag_label_stride("W", 2), 1, 2});
       }},
  };
  for (const auto& [name, check] : cases) {
    SCOPED_TRACE(name);
    check();
  }
}

}  // namespace
}  // namespace npu::ir::tu_ops::tessaryn
