// Stored form of the tensor-unit composition.

#include "ir/tu_ops/tessaryn/composition.h"

#include <gtest/gtest.h>

#include "ir/tu_ops/tessaryn/testing.h"

namespace npu::ir::tu_ops::tessaryn {
namespace {

using namespace testing;
using stored::decode;
using stored::encode;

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

TEST(TensorUnitStored, BareUnitLayout) {
  TensorUnit u = bare_unit();
  EXPECT_EQ(encode(u), Bytes()
                           .value(u.fetch_sequencer)
                           .value(u.fetch_network)
                           .raw({0, 0, 0, 0, 0, 0, 0, 0})
                           .value(u.commit_unit)
                           .value(u.output_shape)
                           .u8(0)
                           .u32(1)
                           .u32(0)
                           .u32(0)
                           .v);
  // Main with dual_channel true.
  u.context = {ExecutionContext::Main{true}};
  u.context_id = {ExecutionContextId::Id{7}};
  auto bytes = encode(u);
  EXPECT_EQ(std::vector(bytes.end() - 21, bytes.end()),
            Bytes().u32(0).u8(1).u32(1).u64(7).u32(0).v);

  EXPECT_EQ(encode(std::vector<TensorUnit>{}), Bytes().u64(0).v);
  EXPECT_TRUE(decode<std::vector<TensorUnit>>(Bytes().u64(0).v)->empty());

  EXPECT_EQ(encode(FetchUnit{u.fetch_sequencer, u.fetch_network}),
            Bytes().value(u.fetch_sequencer).value(u.fetch_network).v);
}

TEST(TensorUnitStored, ReadErrors) {
  TensorUnit u = bare_unit();
  auto bytes = encode(u);
  const std::size_t first_tag = encode(u.fetch_sequencer).size() + encode(u.fetch_network).size();
  const std::size_t tail = bytes.size() - 13;  // gat_after_ve, context, context_id, write

  auto bad_tag = bytes;
  bad_tag[first_tag + 7] = 2;  // transpose_engine
  EXPECT_ERROR(decode<TensorUnit>(bad_tag), "tag for enum is not valid, found 2");
  auto bad_bool = bytes;
  bad_bool[tail] = 2;
  EXPECT_ERROR(decode<TensorUnit>(bad_bool),
               "invalid u8 while decoding bool, expected 0 or 1, found 2");
  for (std::size_t at : {tail + 1, tail + 5, tail + 9}) {
    SCOPED_TRACE(at);
    auto bad = bytes;
    bad[at] = 2;
    EXPECT_ERROR(decode<TensorUnit>(bad),
                 "invalid value: integer `2`, expected variant index 0 <= i < 2");
  }
  auto cut = bytes;
  cut.pop_back();
  EXPECT_ERROR(decode<TensorUnit>(cut), "io error: unexpected end of file");

  // The Some variant of the register-file write carries the write and the rows.
  EXPECT_EQ(encode(OptionWriteToTensorRegisterFile{
                OptionWriteToTensorRegisterFile::Some{sample_write(), 4}}),
            Bytes().u32(1).value(sample_write()).u64(4).v);
}

}  // namespace
}  // namespace npu::ir::tu_ops::tessaryn
