#include "utils/algo/graph/stable_graph.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "utils/core/testing.h"
#include "utils/core/text.h"

namespace npu::utils::graph {
namespace {

using Graph = StableGraph<std::string, int>;

NodeIndex n(std::uint32_t i) {
  return NodeIndex(i);
}
EdgeIndex e(std::uint32_t i) {
  return EdgeIndex(i);
}

// A graph of `count` nodes named "n0", "n1", ... and the given edges, the
// k-th edge carrying weight k.
Graph make(std::uint32_t count,
           std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> arcs) {
  Graph g;
  for (std::uint32_t i = 0; i < count; ++i) g.add_node("n" + std::to_string(i));
  int k = 0;
  for (auto [s, t] : arcs) g.add_edge(n(s), n(t), k++);
  return g;
}

TEST(StableGraph, RemovedSlotsAreReusedLastFreedFirst) {
  Graph g = make(4, {{0, 1}, {1, 2}, {2, 3}, {0, 3}});
  EXPECT_EQ(g.remove_edge(e(1)), 1);
  EXPECT_EQ(g.remove_edge(e(2)), 2);
  EXPECT_EQ(g.edge_count(), 2u);
  EXPECT_EQ(g.edge_bound(), 4u);
  EXPECT_EQ(g.edge_indices(), (std::vector{e(0), e(3)}));
  // The edges left keep their indices, ends and weights.
  EXPECT_EQ(g.endpoints(e(3)), std::pair(n(0), n(3)));
  EXPECT_EQ(g.edge(e(3)), 3);

  EXPECT_EQ(g.add_edge(n(3), n(1), 10), e(2));
  EXPECT_EQ(g.add_edge(n(3), n(2), 11), e(1));
  EXPECT_EQ(g.add_edge(n(3), n(0), 12), e(4));

  EXPECT_EQ(g.remove_node(n(1)), "n1");
  EXPECT_EQ(g.remove_node(n(2)), "n2");
  EXPECT_EQ(g.node_count(), 2u);
  EXPECT_EQ(g.node_indices(), (std::vector{n(0), n(3)}));
  EXPECT_EQ(g.add_node("again"), n(2));
  EXPECT_EQ(g.add_node("new"), n(1));
  EXPECT_EQ(g.add_node("last"), n(4));
  EXPECT_EQ(g.node(n(2)), "again");
  EXPECT_EQ(g.node_bound(), 5u);
  // The new nodes start without edges.
  EXPECT_TRUE(g.incoming(n(1)).empty() && g.outgoing(n(2)).empty());
}

TEST(StableGraph, ParallelEdgesAndSelfLoops) {
  Graph g = make(3, {{0, 1}, {0, 2}, {0, 1}, {1, 1}, {0, 1}});
  EXPECT_EQ(g.edges_between(n(0), n(1)), (std::vector{e(0), e(2), e(4)}));
  EXPECT_TRUE(g.edges_between(n(1), n(0)).empty());
  EXPECT_EQ(g.edges_between(n(1), n(1)), (std::vector{e(3)}));
  EXPECT_EQ(g.successors(n(0)), (std::vector{n(1), n(2), n(1), n(1)}));
  EXPECT_EQ(g.predecessors(n(1)), (std::vector{n(0), n(0), n(1), n(0)}));

  // Removing a parallel edge keeps the order of the others.
  g.remove_edge(e(2));
  EXPECT_EQ(g.outgoing(n(0)).size(), 3u);
  EXPECT_EQ(std::vector(g.outgoing(n(0)).begin(), g.outgoing(n(0)).end()),
            (std::vector{e(0), e(1), e(4)}));
  EXPECT_EQ(std::vector(g.incoming(n(1)).begin(), g.incoming(n(1)).end()),
            (std::vector{e(0), e(3), e(4)}));

  // A node goes with its edges: outgoing ones first (the self-loop among
  // them), then incoming ones; the slot freed last is taken first.
  EXPECT_EQ(g.remove_node(n(1)), "n1");
  EXPECT_EQ(g.edge_indices(), (std::vector{e(1)}));
  EXPECT_TRUE(g.outgoing(n(0)).size() == 1 && g.outgoing(n(0))[0] == e(1));
  std::vector<EdgeIndex> reused;
  for (int i = 0; i < 5; ++i) reused.push_back(g.add_edge(n(2), n(0), 20 + i));
  EXPECT_EQ(reused, (std::vector{e(4), e(0), e(3), e(2), e(5)}));
}

TEST(StableGraph, IndicesThatNameNothingStop) {
  Graph g = make(3, {{0, 1}, {1, 2}});
  g.remove_node(n(1));
  EXPECT_PANIC(g.node(n(7)), "node index 7 is out of the graph of 3 nodes");
  EXPECT_PANIC(g.node(n(1)), "node index 1 names a removed node");
  EXPECT_PANIC(g.edge(e(0)), "edge index 0 names no edge");
  EXPECT_PANIC(g.endpoints(e(9)), "edge index 9 names no edge");
  EXPECT_PANIC(g.remove_edge(e(1)), "edge index 1 names no edge");
  EXPECT_PANIC(g.remove_node(n(1)), "node index 1 names a removed node");
  EXPECT_PANIC(g.edges_between(n(0), n(1)), "node index 1 names a removed node");
  // A refused edge changes nothing.
  EXPECT_PANIC(g.add_edge(n(0), n(1), 5), "node index 1 names a removed node");
  EXPECT_EQ(g.edge_count(), 0u);
  EXPECT_EQ(g.add_edge(n(0), n(2), 5), e(0));
  EXPECT_FALSE(g.contains_node(n(1)));
  EXPECT_TRUE(g.contains_edge(e(0)) && !g.contains_edge(e(1)));
}

TEST(StableGraph, TopologicalOrder) {
  // Sources in index order, then nodes as their last incoming edge is passed;
  // the parallel edges 0 -> 2 count twice.
  Graph g = make(5, {{3, 1}, {0, 1}, {0, 2}, {2, 1}, {4, 2}, {0, 2}});
  EXPECT_EQ(*g.topological_order(), (std::vector{n(0), n(3), n(4), n(2), n(1)}));
  g.remove_node(n(3));
  EXPECT_EQ(*g.topological_order(), (std::vector{n(0), n(4), n(2), n(1)}));
  EXPECT_TRUE(Graph().topological_order()->empty());

  // The cycle named starts at its lowest node, whatever hangs off it.
  Graph cyclic = make(5, {{0, 3}, {3, 4}, {4, 2}, {2, 3}, {4, 1}});
  EXPECT_EQ(cyclic.topological_order().error().display(),
            "the graph has a cycle: 2 -> 3 -> 4 -> 2");
  Graph loop = make(3, {{0, 1}, {2, 2}});
  EXPECT_EQ(loop.topological_order().error().display(), "the graph has a cycle: 2 -> 2");
}

TEST(StableGraph, MoveOnlyWeightsAndIndexText) {
  StableGraph<std::unique_ptr<int>, std::unique_ptr<int>> g;
  NodeIndex a = g.add_node(std::make_unique<int>(1));
  NodeIndex b = g.add_node(std::make_unique<int>(2));
  EdgeIndex ab = g.add_edge(a, b, std::make_unique<int>(3));
  EXPECT_EQ(*g.remove_edge(ab), 3);
  EXPECT_EQ(*g.remove_node(a), 1);
  EXPECT_EQ(*g.node(b), 2);
  EXPECT_EQ(to_debug(std::pair(b, ab)), "(NodeIndex(1), EdgeIndex(0))");
  EXPECT_EQ(to_display(b), "1");
}

}  // namespace
}  // namespace npu::utils::graph
