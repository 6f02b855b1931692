#include "isa/tensor_config/tensor_config.h"

#include <gtest/gtest.h>

#include "isa/tensor_config/testing.h"
#include "isa/testing.h"

namespace npu::isa {
namespace {

using testing::Bytes;
using testing::cat;
using testing::every_kind;
using testing::expect_round_trip;
using testing::fetch;
using testing::put;

TEST(TensorConfig, EveryKindRoundTrips) {
  auto kinds = every_kind();
  ASSERT_EQ(kinds.size(), kTensorConfigCount);
  ASSERT_EQ(kTensorConfigCount, 20u);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    ASSERT_EQ(kinds[i].value.index(), i);
    Bytes bytes = expect_round_trip(kinds[i]);
    EXPECT_EQ(bytes[0], i);
    EXPECT_EQ(Bytes(bytes.begin() + 1, bytes.begin() + 4), Bytes(3, 0));
    for (std::size_t j = 0; j < kinds.size(); ++j) EXPECT_EQ(kinds[i] == kinds[j], i == j);
  }
  // The register maps' payloads follow the index with nothing for the wrapper.
  EXPECT_EQ(stored::encode(kinds[12]).size(), 4 + 880u);
  EXPECT_EQ(stored::encode(kinds[18]).size(), 4 + 888u);
  EXPECT_EQ(stored::encode(kinds[11]).size(), 4 + 112u);
}

TEST(TensorConfig, Bytes) {
  EXPECT_EQ(stored::encode(TensorConfig{TensorConfig::RegisterMapBuffer{}}),
            (Bytes{13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(stored::encode(TensorConfig{TensorConfig::ResetMax{{fetch()}}}),
            cat({Bytes{15, 0, 0, 0}, stored::encode(fetch().fetch_sequencer_config),
                 stored::encode(fetch().fetch_network_config)}));
  EXPECT_ERROR(stored::decode<TensorConfig>(Bytes{20, 0, 0, 0}),
               "invalid value: integer `20`, expected variant index 0 <= i < 20");
  // A word count beyond the input fails without reserving for it.
  Bytes huge = {13, 0, 0, 0};
  put<std::uint64_t>(huge, 1ull << 40);
  put<std::uint32_t>(huge, 1);
  EXPECT_ERROR(stored::decode<TensorConfig>(huge), "io error: unexpected end of file");
}

TEST(TensorConfig, DebugText) {
  EXPECT_EQ(to_debug(TensorConfig{TensorConfig::RegisterMapBuffer{{1, 2}}}),
            "RegisterMapBuffer([1, 2])");
  EXPECT_EQ(to_debug(TensorConfig{
                TensorConfig::MoveTensorMemory{{MoveTensorKind::ToDataMem, {}, {}, 1, 2, 3, {7}}}}),
            "MoveTensorMemory(MoveTensorMemoryConfig { move_tensor_kind: ToDataMem, "
            "read_sram_sequencer_config: SequencerConfig { iteration_config: IterationConfig { "
            "limits: [] }, indexer_config: Indexer { base: 0, strides: [] } }, "
            "write_sram_sequencer_config: SequencerConfig { iteration_config: IterationConfig { "
            "limits: [] }, indexer_config: Indexer { base: 0, strides: [] } }, "
            "enabled_data_memory_network: 1, src_address_offset_per_data_memory_network: 2, "
            "dest_address_offset_per_data_memory_network: 3, completion_id: CompletionId(7) })");
  EXPECT_EQ(to_debug(TensorConfig{TensorConfig::ResetMax{}}).substr(0, 37),
            "ResetMax(ResetMaxConfig(FetchConfig {");
}

}  // namespace
}  // namespace npu::isa
