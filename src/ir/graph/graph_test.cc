#include "ir/graph/graph.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "ir_common/stored_testing.h"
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

TensorMap two_tensors() {
  TensorMap map;
  map.push(Tensor(UnlabeledShape{{4}}, ElementType::Float32{}));
  map.push(Tensor(UnlabeledShape{{4}}, ElementType::Float32{}));
  return map;
}

TEST(GraphRecord, StoredForm) {
  Graph g;
  g.tensors = two_tensors();
  g.inputs = {TensorIndex(0)};
  g.outputs = {TensorIndex(1)};
  Bytes head = cat({stored::encode(g.tensors), u64le(1), u64le(0), u64le(1), u64le(1)});
  // No operators: eight zero bytes after the two index lists.
  expect_stored(g, cat({head, u64le(0)}));

  g.operators = {Operator{"conv1", op::Sigmoid{TensorIndex(0), TensorIndex(1)}},
                 Operator::from_option(op::Sigmoid{TensorIndex(1), TensorIndex(0)})};
  // Each operator: its name, the kind index 16 (Sigmoid), the two tensors.
  expect_stored(g, cat({head, u64le(2), str("conv1"), u32le(16), u64le(0), u64le(1), str(""),
                        u32le(16), u64le(1), u64le(0)}));
  EXPECT_EQ(to_debug(Graph{}),
            "Graph { tensors: TensorMap { inner: IndexedMap({}) }, inputs: [], outputs: [], "
            "operators: [] }");
  EXPECT_ERROR(stored::decode<Graph>(cat({head, u64le(1)})), "io error: unexpected end of file");
}

TEST(GraphRecord, ClusteredGraphAndGraphIr) {
  ClusteredGraph c;
  c.tensors = two_tensors();
  c.inputs = {TensorIndex(0)};
  c.outputs = {TensorIndex(1)};
  c.internal_subgraphs = {{named_operator("x"), named_operator("y")}, {}};
  c.external_operators = {named_operator("host")};
  expect_stored(c, cat({stored::encode(c.tensors), u64le(1), u64le(0), u64le(1), u64le(1), u64le(2),
                        u64le(2), stored::encode(c.internal_subgraphs[0][0]),
                        stored::encode(c.internal_subgraphs[0][1]), u64le(0), u64le(1),
                        stored::encode(c.external_operators[0])}));

  GraphIr gir;
  gir.tensors = two_tensors();
  gir.streams = {{named_operator("s")}};
  gir.cluster_map = {7, 8};
  expect_stored(gir,
                cat({stored::encode(gir.tensors), u64le(0), u64le(0), u64le(1), u64le(1),
                     stored::encode(gir.streams[0][0]), u64le(0), u64le(2), u64le(7), u64le(8)}));
}

}  // namespace
}  // namespace npu::ir
