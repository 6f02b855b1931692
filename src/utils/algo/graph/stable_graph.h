#pragma once
// A directed graph with stable indices, the container of the dataflow graphs
// and of the planner.
//
//   StableGraph<Operator, Tensor> g;
//   NodeIndex a = g.add_node(conv), b = g.add_node(relu);
//   EdgeIndex e = g.add_edge(a, b, activation);
//   Result<std::vector<NodeIndex>> order = g.topological_order();
//
// Indices: a node or edge keeps its index until it is removed; removing one
// frees its slot, and the next node (edge) added takes the node (edge) slot
// freed last, or a new slot after all others when none is free. Removing a
// node removes its edges first: its outgoing edges, then its incoming ones,
// each list in its own order.
//
// Order: every list the graph answers is deterministic. `node_indices` and
// `edge_indices` ascend; the outgoing and incoming edges of a node keep the
// order in which they were added (removal keeps the order of the rest), and
// the lists derived from them (successors, predecessors, edges between two
// nodes) follow it. Parallel edges and self-loops are allowed; a node joined
// to another by two edges appears twice among its successors.
//
// Errors: an index that names no node or edge stops with "node index 7 is out
// of the graph of 4 nodes", "node index 2 names a removed node" or "edge index
// 5 names no edge"; a cycle is the error value of `topological_order`.
//
// The structure (slots, free lists, adjacency) is the untyped `GraphTopology`,
// defined once in stable_graph.cc; `StableGraph` adds the weights.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "utils/algo/graph/graph_index.h"
#include "utils/core/error.h"

namespace npu::utils::graph {

// The nodes and edges of a graph without their weights.
class GraphTopology {
 public:
  // The index the next `add_node` (`add_edge`) hands out.
  NodeIndex next_node() const;
  EdgeIndex next_edge() const;

  NodeIndex add_node();
  EdgeIndex add_edge(NodeIndex source, NodeIndex target);
  void remove_edge(EdgeIndex e);
  // Removes the node and its edges; appends the removed edges, in the order of
  // their removal, to `removed`.
  void remove_node(NodeIndex n, std::vector<EdgeIndex>& removed);

  bool contains_node(NodeIndex n) const {
    return n.index() < nodes_.size() && nodes_[n.index()].live;
  }
  bool contains_edge(EdgeIndex e) const {
    return e.index() < edges_.size() && edges_[e.index()].live;
  }
  // Stops unless the index names a node (an edge) of the graph.
  void check_node(NodeIndex n) const {
    if (!contains_node(n)) [[unlikely]]
      fail_node(n);
  }
  void check_edge(EdgeIndex e) const {
    if (!contains_edge(e)) [[unlikely]]
      fail_edge(e);
  }

  // The numbers of nodes and edges.
  std::size_t node_count() const { return node_count_; }
  std::size_t edge_count() const { return edge_count_; }
  // One more than the greatest node (edge) index ever handed out: the size
  // of a table indexed by node (edge).
  std::size_t node_bound() const { return nodes_.size(); }
  std::size_t edge_bound() const { return edges_.size(); }

  // (source, target).
  std::pair<NodeIndex, NodeIndex> endpoints(EdgeIndex e) const {
    check_edge(e);
    const EdgeSlot& s = edges_[e.index()];
    return {s.source, s.target};
  }
  std::span<const EdgeIndex> outgoing(NodeIndex n) const {
    check_node(n);
    return nodes_[n.index()].outgoing;
  }
  std::span<const EdgeIndex> incoming(NodeIndex n) const {
    check_node(n);
    return nodes_[n.index()].incoming;
  }
  // The targets of the outgoing edges and the sources of the incoming ones,
  // one per edge.
  std::vector<NodeIndex> successors(NodeIndex n) const;
  std::vector<NodeIndex> predecessors(NodeIndex n) const;
  // The edges from `source` to `target`.
  std::vector<EdgeIndex> edges_between(NodeIndex source, NodeIndex target) const;

  std::vector<NodeIndex> node_indices() const;
  std::vector<EdgeIndex> edge_indices() const;

  // Every node after the sources of its incoming edges: the nodes without
  // incoming edges in ascending index order, then the nodes they release, a
  // node being released when its last incoming edge is passed; each node's
  // outgoing edges are passed in their order. On a cycle, the error "the graph
  // has a cycle: 3 -> 5 -> 3" names one, from its lowest node.
  Result<std::vector<NodeIndex>> topological_order() const;

 private:
  struct NodeSlot {
    bool live = false;
    std::vector<EdgeIndex> outgoing;
    std::vector<EdgeIndex> incoming;
  };
  struct EdgeSlot {
    bool live = false;
    NodeIndex source;
    NodeIndex target;
  };

  [[noreturn]] void fail_node(NodeIndex n) const;
  [[noreturn]] void fail_edge(EdgeIndex e) const;

  std::vector<NodeSlot> nodes_;
  std::vector<EdgeSlot> edges_;
  std::vector<NodeIndex> free_nodes_;
  std::vector<EdgeIndex> free_edges_;
  std::size_t node_count_ = 0;
  std::size_t edge_count_ = 0;
};

// A graph whose nodes carry an N and whose edges carry an E.
template <typename N, typename E>
class StableGraph {
 public:
  NodeIndex add_node(N weight) {
    NodeIndex n = topology_.next_node();
    place(nodes_, n.index(), std::move(weight));
    try {
      return topology_.add_node();
    } catch (...) {
      nodes_[n.index()].reset();
      throw;
    }
  }
  // Stops when an end names no node.
  EdgeIndex add_edge(NodeIndex source, NodeIndex target, E weight) {
    topology_.check_node(source);
    topology_.check_node(target);
    EdgeIndex e = topology_.next_edge();
    place(edges_, e.index(), std::move(weight));
    try {
      return topology_.add_edge(source, target);
    } catch (...) {
      edges_[e.index()].reset();
      throw;
    }
  }
  // Removes the edge and answers its weight.
  E remove_edge(EdgeIndex e) {
    topology_.check_edge(e);
    E weight = std::move(*edges_[e.index()]);
    edges_[e.index()].reset();
    topology_.remove_edge(e);
    return weight;
  }
  // Removes the node with its edges and answers its weight.
  N remove_node(NodeIndex n) {
    topology_.check_node(n);
    N weight = std::move(*nodes_[n.index()]);
    nodes_[n.index()].reset();
    std::vector<EdgeIndex> removed;
    topology_.remove_node(n, removed);
    for (EdgeIndex e : removed) edges_[e.index()].reset();
    return weight;
  }

  bool contains_node(NodeIndex n) const { return topology_.contains_node(n); }
  bool contains_edge(EdgeIndex e) const { return topology_.contains_edge(e); }

  N& node(NodeIndex n) { return topology_.check_node(n), *nodes_[n.index()]; }
  const N& node(NodeIndex n) const { return topology_.check_node(n), *nodes_[n.index()]; }
  E& edge(EdgeIndex e) { return topology_.check_edge(e), *edges_[e.index()]; }
  const E& edge(EdgeIndex e) const { return topology_.check_edge(e), *edges_[e.index()]; }

  std::size_t node_count() const { return topology_.node_count(); }
  std::size_t edge_count() const { return topology_.edge_count(); }
  std::size_t node_bound() const { return topology_.node_bound(); }
  std::size_t edge_bound() const { return topology_.edge_bound(); }

  std::pair<NodeIndex, NodeIndex> endpoints(EdgeIndex e) const { return topology_.endpoints(e); }
  std::span<const EdgeIndex> outgoing(NodeIndex n) const { return topology_.outgoing(n); }
  std::span<const EdgeIndex> incoming(NodeIndex n) const { return topology_.incoming(n); }
  std::vector<NodeIndex> successors(NodeIndex n) const { return topology_.successors(n); }
  std::vector<NodeIndex> predecessors(NodeIndex n) const { return topology_.predecessors(n); }
  std::vector<EdgeIndex> edges_between(NodeIndex source, NodeIndex target) const {
    return topology_.edges_between(source, target);
  }
  std::vector<NodeIndex> node_indices() const { return topology_.node_indices(); }
  std::vector<EdgeIndex> edge_indices() const { return topology_.edge_indices(); }
  Result<std::vector<NodeIndex>> topological_order() const { return topology_.topological_order(); }

  const GraphTopology& topology() const { return topology_; }

 private:
  template <typename W>
  static void place(std::vector<std::optional<W>>& slots, std::size_t i, W&& weight) {
    if (i == slots.size()) slots.emplace_back();
    slots[i].emplace(std::move(weight));
  }

  GraphTopology topology_;
  std::vector<std::optional<N>> nodes_;
  std::vector<std::optional<E>> edges_;
};

}  // namespace npu::utils::graph
