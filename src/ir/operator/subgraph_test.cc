// The sub-graph record and the sub-graph operator kind.
#include "ir/operator/subgraph.h"

#include <gtest/gtest.h>

#include <vector>

#include "ir/operator/kinds_49_144_testing.h"
#include "ir/operator/operator.h"
#include "ir_common/testing.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir {
namespace {

using ir::testing::Bytes;
using ir::testing::decoded;
using ir::testing::expect_round_trip;
using ir::testing::T;

Tensor named(std::string name) {
  Tensor t(UnlabeledShape(std::vector<std::uint64_t>{2}), ElementType::Float32{});
  t.name = std::move(name);
  return t;
}

TEST(SubGraph, EmptyIsFourCounts) {
  EXPECT_EQ(stored::encode(SubGraph()), std::vector<std::uint8_t>(32, 0));
  EXPECT_EQ(stored::encode(op::SubGraph()), std::vector<std::uint8_t>(48, 0));
  EXPECT_EQ(to_debug(SubGraph()),
            "SubGraph { tensors: TensorMap { inner: IndexedMap({}) }, inputs: [], outputs: [], "
            "operators: [] }");
}

// A tensor index stored twice keeps the later tensor.
TEST(SubGraph, RepeatedTensorKeyKeepsTheLast) {
  auto bytes = Bytes()
                   .u64(2)
                   .u64(3)
                   .raw(stored::encode(named("first")))
                   .u64(3)
                   .raw(stored::encode(named("second")))
                   .u64(0)
                   .u64(0)
                   .u64(0);
  SubGraph g = decoded<SubGraph>(bytes);
  ASSERT_EQ(g.tensors.size(), 1u);
  EXPECT_EQ(g.tensors.get(T(3)).name, "second");
}

// Sub-graph kinds nest inside sub-graphs.
TEST(SubGraph, NestedSubGraphsRoundTrip) {
  SubGraph inner;
  inner.tensors.push(named("x"));
  inner.inputs = {T(0)};
  inner.outputs = {T(0)};
  inner.operators = {Operator{"exp", op::Exp{T(0), T(0)}}};
  SubGraph middle;
  middle.tensors.push(named("y"));
  middle.operators = {Operator{"sub", op::SubGraph{{T(0)}, {T(0)}, inner}},
                      Operator{"", op::Exp{T(1), T(2)}}};
  op::SubGraph outer{{T(5)}, {T(6)}, middle};
  expect_round_trip(outer);
  expect_round_trip(middle);
  // An operator is its name, then the option: the kind's index and fields.
  EXPECT_EQ(
      stored::encode(Operator{"exp", op::Exp{T(0), T(1)}}),
      std::vector<std::uint8_t>(Bytes().u64(3).u8('e').u8('x').u8('p').u32(101).u64(0).u64(1)));
}

}  // namespace
}  // namespace npu::ir
