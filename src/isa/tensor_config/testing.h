#pragma once
// A tensor configuration of every kind, for the tests of the configurations
// and of the instructions that carry them.

#include <vector>

#include "isa/params/testing.h"
#include "isa/tensor_config/tensor_config.h"

namespace npu::isa::testing {

// One value of every kind, in table order.
inline std::vector<TensorConfig> every_kind() {
  sfr::sorvan::RegisterMap map;
  map.fetch_unit.base = 0x1234;
  map.vector_engine.clip_min = -7;
  sfr::sorvan::TensorDMARegisterMap dma;
  dma.size = 64;
  return {
      TensorConfig::ExecuteTensorOperation{
          {fetch(),
           {2, {{{{3}}, {1, 2, 3, 4}, {0, {1}}, {0, {}}, 8}}, true, 8},
           {AccMode::Add, 1, {}},
           vector_engine(),
           {1, 2, 3, 8},
           commit(),
           1,
           2,
           AccMode::Max,
           3,
           -4}},
      TensorConfig::ExecuteBinaryVectorOperation{
          {vector_engine(), 1, 2, 3, 4, -1, 1, 5, 6, 7, 8, 9}},
      TensorConfig::ExecuteUnaryVectorOperation{{fetch(), vector_engine(), commit(), 0x100, true}},
      TensorConfig::Repartition{{{}, {0, 8, 2}, {1, 9, 4}, {}, {}, 3, 4}},
      TensorConfig::LoadTensorMemory{{{{{2}}, {1ull << 40, {64}}}, {}, 1, 2, 3, {5}}},
      TensorConfig::StoreTensorMemory{{{}, {{{2}}, {7, {}}}, 1, 2, 3, {6}}},
      TensorConfig::MoveTensorMemory{{MoveTensorKind::ToDataMem, {}, {}, 1, 2, 3, {7}}},
      TensorConfig::TransposeTensorMemory{
          {{}, {}, {4, 4, 4, 8}, {BroadcastTypeAddress::Transpose{2}}}},
      TensorConfig::TableLookup{{fetch(), vector_engine(), commit(), 256, std::nullopt, false}},
      TensorConfig::GetMax{{fetch(), {AccMode::Max, 0, {}}, commit(), 10}},
      TensorConfig::Reduce{{fetch(), {}, vector_engine(), commit(), {1, 0, 0, 0, 0, 0, 0, 1}}},
      TensorConfig::TensorDMARegisterMap{dma},
      TensorConfig::RegisterMap{map},
      TensorConfig::RegisterMapBuffer{{1, 2, 0xffffffffu}},
      TensorConfig::TensorBroadcast{{fetch(), {}, commit(), true}},
      TensorConfig::ResetMax{{fetch()}},
      TensorConfig::FetchDirectCommit{{fetch(), commit(), {}}},
      TensorConfig::ParallelogramSlice{{fetch(), commit(), 0x2000}},
      TensorConfig::UpdateRegisterMap{{map, 1}},
      TensorConfig::LoadTensorRegisterFile{{{utils::UInt30(3)}, {1, 2}, {3, 4}, 5, -6}},
  };
}

}  // namespace npu::isa::testing
