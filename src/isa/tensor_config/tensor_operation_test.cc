#include "isa/tensor_config/tensor_operation.h"

#include <gtest/gtest.h>

#include "isa/params/testing.h"
#include "isa/testing.h"

namespace npu::isa {
namespace {

using testing::adder_tree;
using testing::Bytes;
using testing::cat;
using testing::commit;
using testing::expect_round_trip;
using testing::fetch;
using testing::vector_engine;

TEST(TensorOperations, Layouts) {
  ExecuteTensorOperationConfig exec{fetch(),
                                    {1, {}, false, 8},
                                    adder_tree(),
                                    vector_engine(),
                                    {1, 2, 3, 8},
                                    commit(),
                                    4,
                                    5,
                                    AccMode::Max,
                                    0x0102,
                                    -2};
  Bytes bytes = expect_round_trip(exec);
  // After the commit side: two single bytes, the four-byte AccMode index, two
  // bytes and four bytes.
  Bytes commit_bytes = stored::encode(exec.commit_config);
  Bytes tail = {4, 5, 1, 0, 0, 0, 2, 1, 0xfe, 0xff, 0xff, 0xff};
  EXPECT_EQ(Bytes(bytes.end() - 12 - commit_bytes.size(), bytes.end()), cat({commit_bytes, tail}));

  ExecuteBinaryVectorOperationConfig binary{vector_engine(), 1, 2, 3, 4, -1, -2, 5, 6, 7, 8, 9};
  bytes = expect_round_trip(binary);
  Bytes ve_bytes = stored::encode(binary.vector_engine_config);
  EXPECT_EQ(bytes.size(), ve_bytes.size() + 4 * 4 + 2 + 5 * 4);
  // The zero points sit between size and last_dim_size.
  EXPECT_EQ(Bytes(bytes.begin() + ve_bytes.size() + 12, bytes.begin() + ve_bytes.size() + 22),
            (Bytes{4, 0, 0, 0, 0xff, 0xfe, 5, 0, 0, 0}));

  // An absent scratchpad address is one byte, a present one nine.
  ExecuteUnaryVectorOperationConfig unary{fetch(), vector_engine(), commit(), std::nullopt, true};
  std::size_t without = expect_round_trip(unary).size();
  unary.scratchpad_address = 0x1000;
  EXPECT_EQ(expect_round_trip(unary).size(), without + 8);
  TableLookupConfig table{fetch(), vector_engine(), commit(), 256, std::nullopt, false};
  Bytes table_bytes = expect_round_trip(table);
  EXPECT_EQ(Bytes(table_bytes.end() - 10, table_bytes.end()),
            (Bytes{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));

  // The scratchpad address of a parallelogram slice has no presence byte.
  ParallelogramSliceConfig slice{fetch(), commit(), 0x1000};
  EXPECT_EQ(expect_round_trip(slice).size(),
            stored::encode(fetch()).size() + stored::encode(commit()).size() + 8);

  SliceEnableBitmapMask all;
  all.fill(0xffffffffu);
  FetchDirectCommitConfig direct{fetch(), commit(), all};
  Bytes direct_bytes = expect_round_trip(direct);
  EXPECT_EQ(Bytes(direct_bytes.end() - 32, direct_bytes.end()), Bytes(32, 0xff));

  expect_round_trip(GetMaxConfig{fetch(), adder_tree(), commit(), 99});
  expect_round_trip(ReduceTensorOperationConfig{
      fetch(), adder_tree(), vector_engine(), commit(), {1, 2, 3, 4, 5, 6, 7, 8}});
  expect_round_trip(TensorBroadcastConfig{fetch(), {1, 1, 1, 4}, commit(), true});
  EXPECT_EQ(stored::encode(ResetMaxConfig{fetch()}), stored::encode(fetch()));
}

TEST(TensorOperations, ReadErrors) {
  // A bool or an option tag other than 0 or 1, and a record cut short.
  ExecuteUnaryVectorOperationConfig unary;
  Bytes bytes = stored::encode(unary);
  bytes.back() = 2;
  EXPECT_ERROR(stored::decode<ExecuteUnaryVectorOperationConfig>(bytes),
               "invalid u8 while decoding bool, expected 0 or 1, found 2");
  bytes[bytes.size() - 2] = 2;
  EXPECT_ERROR(stored::decode<ExecuteUnaryVectorOperationConfig>(bytes),
               "tag for enum is not valid, found 2");
  bytes.resize(bytes.size() - 2);
  EXPECT_ERROR(stored::decode<ExecuteUnaryVectorOperationConfig>(bytes),
               "io error: unexpected end of file");
}

}  // namespace
}  // namespace npu::isa
