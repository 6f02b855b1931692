// The records of the two tensor-unit generations share names and nothing
// else: the bytes of one never read back as the other.

#include <gtest/gtest.h>

#include "ir/tu_ops/sorvan/command.h"
#include "ir/tu_ops/stored_testing.h"
#include "ir/tu_ops/tessaryn/command.h"

namespace npu::ir::tu_ops {
namespace {

using namespace npu::ir::tu_ops::stored_testing;

// Reading `bytes` as a T fails, or gives a value that writes other bytes.
template <typename T>
void expect_not_read_as(const Bytes& bytes) {
  auto other = stored::decode<T>(bytes);
  if (other) {
    EXPECT_NE(enc(*other), bytes);
  }
}

TEST(TensorUnitGenerations, DoNotReadEachOther) {
  tessaryn::CommandTuExec second;
  second.fetch_unit.fetch_sequencer.sequencer.source_shape = small_shape();
  second.output_shape = small_shape();
  second.num_exec = 3;
  expect_not_read_as<sorvan::CommandTuExec>(enc(second));

  sorvan::CommandTuExec first;
  first.fetch_unit.fetch_sequencer.sequencer.source_shape = small_shape();
  first.output_shape = small_shape();
  first.output_element_type = bf16();
  expect_not_read_as<tessaryn::CommandTuExec>(enc(first));

  sorvan::FetchSequencer first_fetch;
  first_fetch.padding = {sorvan::FetchPadding::LastAxisPad{tag_label("W"), {}, {}}};
  expect_not_read_as<tessaryn::FetchSequencer>(enc(first_fetch));
}

}  // namespace
}  // namespace npu::ir::tu_ops
