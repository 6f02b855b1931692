#include "utils/present/jsonviz/dag.h"

#include <gtest/gtest.h>

#include "utils/core/error.h"
#include "utils/core/text.h"

namespace npu::utils {
namespace {

using Sub = DagNode::Subgraph;
using Leaf = DagNode::Leaf;

const Sub& sub(const Dag& d, DagNodeId id) {
  return std::get<Sub>(d.graphs.at(id).value);
}

TEST(Dag, JsonForm) {
  Dag d = Dag::create("DFG");
  EXPECT_EQ(to_json(d), R"({"graphs":[],"name":"DFG","root_graph_node_id":null})");
  d.add_node(DagNode{Leaf{"a \"b\"\n<c>"}});
  d.add_node(DagNode{Leaf{"op"}});
  ASSERT_TRUE(d.add_root_graph(DagNode{Sub{{0, 1}, {{{0, 0}, {1, 0}}}, {{0, 0}}, {{1, 0}}}}));
  EXPECT_EQ(
      to_json(d),
      R"({"graphs":[{"type":"node","data":"a \"b\"\n<c>"},{"type":"node","data":"op"},)"
      R"({"type":"graph","nodes":[0,1],"edges":[[{"node_id":0,"node_output_index":0},)"
      R"({"node_id":1,"node_input_index":0}]],"inputs":[{"node_id":0,"node_input_index":0}],)"
      R"("outputs":[{"node_id":1,"node_output_index":0}]}],"name":"DFG","root_graph_node_id":2})");
  EXPECT_EQ(to_json(std::vector<Dag>{}), "[]");
  // Invalid UTF-8 is replaced, not an error.
  EXPECT_EQ(to_json(Dag::create("\xff")),
            "{\"graphs\":[],\"name\":\"\xEF\xBF\xBD\",\"root_graph_node_id\":null}");
}

TEST(Dag, SecondRootIsRefused) {
  Dag d = Dag::create("x");
  EXPECT_EQ(*d.add_root_graph(DagNode{Sub{}}), 0u);
  auto again = d.add_root_graph(DagNode{Sub{}});
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().display(), "root_graph is already exist: 0");
  EXPECT_EQ(to_debug(again.error()), "RootGraphIsAlreadyExist(0)");
  EXPECT_EQ(d.graphs.size(), 1u);
}

TEST(Dag, MergeRewiresPorts) {
  // t0 -> op2 <- t1 ; op2 -> t3, inside a root; merge the operator.
  Dag d = Dag::create("x");
  for (const char* s : {"t0", "t1", "op", "t3"}) d.add_node(DagNode{Leaf{s}});
  DagNodeId root = *d.add_root_graph(DagNode{Sub{
      {0, 1, 2, 3}, {{{0, 0}, {2, 0}}, {{1, 0}, {2, 0}}, {{2, 0}, {3, 0}}}, {{2, 0}}, {{3, 0}}}});
  DagNodeId g = d.merge(root, {2});
  EXPECT_EQ(g, 5u);
  EXPECT_EQ(sub(d, root).nodes, (std::vector<DagNodeId>{0, 1, 3, 5}));
  // Both inner targets are (op, in 0): both edges end at the group's input 0.
  EXPECT_EQ(sub(d, root).edges,
            (std::vector<DagEdge>{{{0, 0}, {5, 0}}, {{1, 0}, {5, 0}}, {{5, 0}, {3, 0}}}));
  EXPECT_EQ(sub(d, root).inputs, (std::vector<InputEndpoint>{{5, 0}}));
  EXPECT_EQ(sub(d, g).inputs, (std::vector<InputEndpoint>{{2, 0}, {2, 0}}));
  EXPECT_EQ(sub(d, g).outputs, (std::vector<OutputEndpoint>{{2, 0}}));
  EXPECT_TRUE(sub(d, g).edges.empty());

  // No candidates: an empty subgraph joins the members, nothing else moves.
  Dag before = d;
  DagNodeId empty = d.merge(root, {});
  EXPECT_EQ(sub(d, empty), Sub{});
  EXPECT_EQ(sub(d, root).edges, sub(before, root).edges);
  EXPECT_EQ(sub(d, root).nodes.back(), empty);

  EXPECT_THROW(d.merge(0, {}), Panic);
  EXPECT_THROW(d.merge(root, {2}), Panic);
  EXPECT_THROW(d.merge(99, {}), Panic);
}

TEST(Dag, BuildSingleOperator) {
  auto d = build_dag("DFG", {{0, "a"}, {1, "b"}}, {{{{0}, {1}, "op"}}}, {0}, {1});
  ASSERT_TRUE(d);
  ASSERT_EQ(d->graphs.size(), 5u);
  EXPECT_EQ(std::get<Leaf>(d->graphs[2].value).data, "op");
  EXPECT_EQ(d->root_graph_node_id, 3u);
  EXPECT_EQ(sub(*d, 3).nodes, (std::vector<DagNodeId>{0, 1, 4}));
  EXPECT_EQ(sub(*d, 3).edges, (std::vector<DagEdge>{{{0, 0}, {4, 0}}, {{4, 0}, {1, 0}}}));
  EXPECT_EQ(sub(*d, 4).nodes, (std::vector<DagNodeId>{2}));
  EXPECT_EQ(sub(*d, 4).inputs, (std::vector<InputEndpoint>{{2, 0}}));
  EXPECT_EQ(sub(*d, 4).outputs, (std::vector<OutputEndpoint>{{2, 0}}));
}

TEST(Dag, BuildGroupsWeightsAndSharedTensors) {
  // t0 input, t1 weight of A, t2 read by both B and C, t3 and t4 outputs.
  auto d = build_dag("CDFG", {{0, "in"}, {1, "w"}, {2, "mid"}, {3, "o1"}, {4, "o2"}},
                     {{{{0, 1}, {2}, "A"}}, {{{2}, {3}, "B"}}, {{{2}, {4}, "C"}}, {}}, {0}, {3, 4});
  ASSERT_TRUE(d);
  DagNodeId root = *d->root_graph_node_id;
  EXPECT_EQ(root, 8u);
  // Groups become nodes 9 to 12, the empty one too.
  EXPECT_EQ(sub(*d, root).nodes, (std::vector<DagNodeId>{0, 2, 3, 4, 9, 10, 11, 12}));
  EXPECT_EQ(sub(*d, 9).nodes, (std::vector<DagNodeId>{1, 5}));  // the weight moved in
  EXPECT_EQ(sub(*d, 10).nodes, (std::vector<DagNodeId>{6}));
  EXPECT_EQ(sub(*d, 12), Sub{});
  // The tensor read by two groups stays in the root, drawn between them.
  const auto& edges = sub(*d, root).edges;
  for (DagEdge e : {DagEdge{{9, 0}, {2, 0}}, DagEdge{{2, 0}, {10, 0}}, DagEdge{{2, 0}, {11, 0}}})
    EXPECT_NE(std::find(edges.begin(), edges.end(), e), edges.end()) << e.source.node_id;

  EXPECT_THROW((void)build_dag("x", {{0, "a"}}, {{{{5}, {}, "op"}}}, {}, {}), Panic);
}

}  // namespace
}  // namespace npu::utils
