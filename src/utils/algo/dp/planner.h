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
#include "utils/present/graphviz/dot.h"

namespace npu::utils::dp {

using EdgeIndex = std::uint32_t;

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

// A directed graph with stable indices: removing an edge frees its slot, and
// the next edge added takes the slot freed last. Parallel edges are allowed;
// adjacency lists keep insertion order.
template <typename NW, typename EW>
class StableGraph {
 public:
  NodeIndex add_node(NW weight) {
    nodes_.push_back(NodeSlot{std::move(weight), {}, {}});
    return narrow<NodeIndex>(nodes_.size() - 1);
  }
  EdgeIndex add_edge(NodeIndex source, NodeIndex target, EW weight) {
    check_node(source);
    check_node(target);
    EdgeIndex e;
    if (!free_.empty()) {
      e = free_.back();
      free_.pop_back();
      edges_[e].emplace(EdgeSlot{source, target, std::move(weight)});
    } else {
      e = narrow<EdgeIndex>(edges_.size());
      edges_.emplace_back(EdgeSlot{source, target, std::move(weight)});
    }
    nodes_[source].outgoing.push_back(e);
    nodes_[target].incoming.push_back(e);
    return e;
  }
  EW remove_edge(EdgeIndex e) {
    EdgeSlot& slot = edge_slot(e);
    auto drop = [e](std::vector<EdgeIndex>& list) {
      list.erase(std::find(list.begin(), list.end(), e));
    };
    drop(nodes_[slot.source].outgoing);
    drop(nodes_[slot.target].incoming);
    EW weight = std::move(slot.weight);
    edges_[e].reset();
    free_.push_back(e);
    return weight;
  }

  std::size_t node_count() const { return nodes_.size(); }
  NW& node(NodeIndex n) { return check_node(n), nodes_[n].weight; }
  const NW& node(NodeIndex n) const { return check_node(n), nodes_[n].weight; }
  EW& edge(EdgeIndex e) { return edge_slot(e).weight; }
  const EW& edge(EdgeIndex e) const { return const_cast<StableGraph*>(this)->edge_slot(e).weight; }
  std::pair<NodeIndex, NodeIndex> endpoints(EdgeIndex e) const {
    const EdgeSlot& s = const_cast<StableGraph*>(this)->edge_slot(e);
    return {s.source, s.target};
  }
  const std::vector<EdgeIndex>& outgoing(NodeIndex n) const {
    return check_node(n), nodes_[n].outgoing;
  }
  const std::vector<EdgeIndex>& incoming(NodeIndex n) const {
    return check_node(n), nodes_[n].incoming;
  }
  // The indices of the existing edges, ascending.
  std::vector<EdgeIndex> edge_indices() const {
    std::vector<EdgeIndex> out;
    for (std::size_t e = 0; e < edges_.size(); ++e)
      if (edges_[e]) out.push_back(static_cast<EdgeIndex>(e));
    return out;
  }

 private:
  struct NodeSlot {
    NW weight;
    std::vector<EdgeIndex> outgoing;
    std::vector<EdgeIndex> incoming;
  };
  struct EdgeSlot {
    NodeIndex source;
    NodeIndex target;
    EW weight;
  };

  int check_node(NodeIndex n) const {
    if (n >= nodes_.size())
      panic("node index {} is out of the graph of {} nodes", n, nodes_.size());
    return 0;
  }
  EdgeSlot& edge_slot(EdgeIndex e) {
    if (e >= edges_.size() || !edges_[e]) panic("edge index {} names no edge", e);
    return *edges_[e];
  }

  std::vector<NodeSlot> nodes_;
  std::vector<std::optional<EdgeSlot>> edges_;
  std::vector<EdgeIndex> free_;
};

template <PlannerCost C, typename N, typename E>
using PlannerGraph = StableGraph<Node<C, N>, Edge<C, E>>;

// The choice of every node: its position along the node's axis.
using ChoiceMap = std::unordered_map<NodeIndex, std::uint64_t>;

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
  for (NodeIndex n = 0; n < graph.node_count(); ++n) {
    out += fmt::format("    {} [ label={} shape=\"box\" ]\n", n,
                       dot_string(node_label(n, graph.node(n))));
  }
  for (EdgeIndex e : graph.edge_indices()) {
    auto [s, t] = graph.endpoints(e);
    out +=
        fmt::format("    {} -> {} [ label={} ]\n", s, t, dot_string(edge_label(e, graph.edge(e))));
  }
  out += "}\n";
}

}  // namespace npu::utils::dp

#include "utils/algo/dp/solve_impl.h"
