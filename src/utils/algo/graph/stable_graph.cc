#include "utils/algo/graph/stable_graph.h"

#include <algorithm>
#include <deque>
#include <string>

#include "utils/core/checked.h"

namespace npu::utils::graph {

NodeIndex GraphTopology::next_node() const {
  return free_nodes_.empty() ? NodeIndex(narrow<std::uint32_t>(nodes_.size())) : free_nodes_.back();
}

EdgeIndex GraphTopology::next_edge() const {
  return free_edges_.empty() ? EdgeIndex(narrow<std::uint32_t>(edges_.size())) : free_edges_.back();
}

NodeIndex GraphTopology::add_node() {
  NodeIndex n = next_node();
  if (n.index() == nodes_.size()) {
    nodes_.emplace_back();
  } else {
    free_nodes_.pop_back();
  }
  nodes_[n.index()].live = true;
  ++node_count_;
  return n;
}

EdgeIndex GraphTopology::add_edge(NodeIndex source, NodeIndex target) {
  check_node(source);
  check_node(target);
  EdgeIndex e = next_edge();
  // Make room in both lists first, so that a failed allocation leaves the
  // graph as it was.
  nodes_[source.index()].outgoing.reserve(nodes_[source.index()].outgoing.size() + 1);
  nodes_[target.index()].incoming.reserve(nodes_[target.index()].incoming.size() + 1);
  if (e.index() == edges_.size()) {
    edges_.emplace_back();
  } else {
    free_edges_.pop_back();
  }
  edges_[e.index()] = EdgeSlot{true, source, target};
  nodes_[source.index()].outgoing.push_back(e);
  nodes_[target.index()].incoming.push_back(e);
  ++edge_count_;
  return e;
}

void GraphTopology::remove_edge(EdgeIndex e) {
  check_edge(e);
  EdgeSlot& slot = edges_[e.index()];
  auto drop = [e](std::vector<EdgeIndex>& list) {
    list.erase(std::find(list.begin(), list.end(), e));
  };
  drop(nodes_[slot.source.index()].outgoing);
  drop(nodes_[slot.target.index()].incoming);
  slot.live = false;
  free_edges_.push_back(e);
  --edge_count_;
}

void GraphTopology::remove_node(NodeIndex n, std::vector<EdgeIndex>& removed) {
  check_node(n);
  // Copies: removing an edge changes the lists.
  std::vector<EdgeIndex> outgoing = nodes_[n.index()].outgoing;
  std::vector<EdgeIndex> incoming = nodes_[n.index()].incoming;
  for (EdgeIndex e : outgoing) {
    remove_edge(e);
    removed.push_back(e);
  }
  for (EdgeIndex e : incoming) {
    // A self-loop went with the outgoing edges.
    if (!contains_edge(e)) continue;
    remove_edge(e);
    removed.push_back(e);
  }
  nodes_[n.index()].live = false;
  free_nodes_.push_back(n);
  --node_count_;
}

std::vector<NodeIndex> GraphTopology::successors(NodeIndex n) const {
  std::vector<NodeIndex> out;
  for (EdgeIndex e : outgoing(n)) out.push_back(edges_[e.index()].target);
  return out;
}

std::vector<NodeIndex> GraphTopology::predecessors(NodeIndex n) const {
  std::vector<NodeIndex> out;
  for (EdgeIndex e : incoming(n)) out.push_back(edges_[e.index()].source);
  return out;
}

std::vector<EdgeIndex> GraphTopology::edges_between(NodeIndex source, NodeIndex target) const {
  check_node(target);
  std::vector<EdgeIndex> out;
  for (EdgeIndex e : outgoing(source))
    if (edges_[e.index()].target == target) out.push_back(e);
  return out;
}

std::vector<NodeIndex> GraphTopology::node_indices() const {
  std::vector<NodeIndex> out;
  out.reserve(node_count_);
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].live) out.push_back(NodeIndex(static_cast<std::uint32_t>(i)));
  return out;
}

std::vector<EdgeIndex> GraphTopology::edge_indices() const {
  std::vector<EdgeIndex> out;
  out.reserve(edge_count_);
  for (std::size_t i = 0; i < edges_.size(); ++i)
    if (edges_[i].live) out.push_back(EdgeIndex(static_cast<std::uint32_t>(i)));
  return out;
}

Result<std::vector<NodeIndex>> GraphTopology::topological_order() const {
  // The incoming edges of each node whose source is not yet placed.
  std::vector<std::size_t> pending(nodes_.size(), 0);
  std::deque<NodeIndex> ready;
  for (NodeIndex v : node_indices()) {
    pending[v.index()] = nodes_[v.index()].incoming.size();
    if (pending[v.index()] == 0) ready.push_back(v);
  }
  std::vector<NodeIndex> order;
  order.reserve(node_count_);
  while (!ready.empty()) {
    NodeIndex v = ready.front();
    ready.pop_front();
    order.push_back(v);
    for (EdgeIndex e : nodes_[v.index()].outgoing) {
      NodeIndex t = edges_[e.index()].target;
      if (--pending[t.index()] == 0) ready.push_back(t);
    }
  }
  if (order.size() == node_count_) return order;

  // Every node left has an incoming edge from another node left, so walking
  // such edges backwards from the lowest one comes round to a node twice.
  NodeIndex start;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].live && pending[i] != 0) {
      start = NodeIndex(static_cast<std::uint32_t>(i));
      break;
    }
  }
  std::vector<NodeIndex> walk;
  std::vector<bool> on_walk(nodes_.size(), false);
  NodeIndex v = start;
  while (!on_walk[v.index()]) {
    on_walk[v.index()] = true;
    walk.push_back(v);
    for (EdgeIndex e : nodes_[v.index()].incoming) {
      NodeIndex s = edges_[e.index()].source;
      if (pending[s.index()] != 0) {
        v = s;
        break;
      }
    }
  }
  // The walk from the first visit of v on is the cycle, backwards.
  std::vector<NodeIndex> cycle(std::find(walk.begin(), walk.end(), v), walk.end());
  std::reverse(cycle.begin(), cycle.end());
  std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
  std::string text;
  for (NodeIndex n : cycle) text += std::to_string(n.value) + " -> ";
  text += std::to_string(cycle.front().value);
  return fail("the graph has a cycle: {}", text);
}

void GraphTopology::fail_node(NodeIndex n) const {
  if (n.index() >= nodes_.size())
    panic("node index {} is out of the graph of {} nodes", n.value, nodes_.size());
  panic("node index {} names a removed node", n.value);
}

void GraphTopology::fail_edge(EdgeIndex e) const {
  panic("edge index {} names no edge", e.value);
}

}  // namespace npu::utils::graph
