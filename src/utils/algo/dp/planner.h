#pragma once
// The dynamic-programming planner: every node of a directed acyclic graph
// takes one of its choices, every edge charges a cost that depends on the
// choices of its two ends, and `solve` finds choices of least total cost,
// exactly (shared nodes kept consistent through reference-counted table axes)
// or, in the heuristic mode, with tables that never exceed one axis.
//
// The graph must be acyclic, have every node on at least one edge, and agree
// at every node on its number of choices (the rows of its incoming edges'
// matrices, the columns of its outgoing ones).

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "utils/algo/dp/cost_table.h"
#include "utils/algo/graph/stable_graph.h"
#include "utils/core/hash.h"
#include "utils/present/graphviz/dot.h"

namespace npu::utils::dp {

using EdgeIndex = graph::EdgeIndex;

template <PlannerCost C, typename N>
struct Node {
  CostTable<C> cost_table = CostTable<C>::placeholder();
  // How many merges still have to meet this node's axis before a reduction
  // may eliminate it.
  std::uint64_t num_references = 0;
  N user_data{};

  static Node create(N user_data) {
    return Node{CostTable<C>::placeholder(), 0, std::move(user_data)};
  }
};

template <PlannerCost C, typename E>
struct Edge {
  // One row per choice of the edge's target, one column per choice of its
  // source.
  CostArray<C> transition_cost;
  E user_data{};
};

template <PlannerCost C, typename N, typename E>
using PlannerGraph = graph::StableGraph<Node<C, N>, Edge<C, E>>;

// The choice of every node: its position along the node's axis.
using ChoiceMap = std::unordered_map<NodeIndex, std::uint64_t, Hash>;

// Chooses one choice per node at least total cost. The graph is changed in
// place: edges may be reversed (same index, transposed matrix, same user
// data) so that every weakly connected component has one root, and every node
// keeps its final table. "memory explosion" when a table would be too large
// (the caller then retries with `use_heuristic`); a later call starts afresh
// on the same graph.
template <PlannerCost C, typename N, typename E>
Result<std::pair<C, ChoiceMap>> solve(PlannerGraph<C, N, E>& graph, bool use_heuristic,
                                      const Limits& limits = {});

// The planner graph as DOT text: one box per node, one edge statement per
// edge, labelled by the given functions (escaped).
template <PlannerCost C, typename N, typename E, typename NodeLabel, typename EdgeLabel>
void write_dot(const PlannerGraph<C, N, E>& graph, std::string& out, NodeLabel&& node_label,
               EdgeLabel&& edge_label) {
  out += "digraph {\n";
  for (NodeIndex n : graph.node_indices()) {
    out += fmt::format("    {} [ label={} shape=\"box\" ]\n", n.value,
                       dot_string(node_label(n, graph.node(n))));
  }
  for (EdgeIndex e : graph.edge_indices()) {
    auto [s, t] = graph.endpoints(e);
    out += fmt::format("    {} -> {} [ label={} ]\n", s.value, t.value,
                       dot_string(edge_label(e, graph.edge(e))));
  }
  out += "}\n";
}

}  // namespace npu::utils::dp

#include "utils/algo/dp/solve_impl.h"
