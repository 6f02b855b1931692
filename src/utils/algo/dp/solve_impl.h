#pragma once
// The planner's solve (declared in planner.h): rooting, the bottom-up pass,
// the readback and the total.

#include <algorithm>
#include <deque>
#include <vector>

namespace npu::utils::dp {
namespace solve_detail {

template <typename G>
std::size_t count_sources(const G& g) {
  std::size_t n = 0;
  for (NodeIndex v : g.node_indices()) n += g.incoming(v).empty();
  return n;
}

// Phase 1: every weakly connected component gets exactly one node without
// incoming edges, by reversing the edges that cross out of the region
// reachable from the chosen roots.
template <typename G>
void root_components(G& g) {
  std::size_t count = g.node_bound();
  // Components of the undirected copy, each listed from its lowest node in
  // depth-first discovery order.
  std::vector<bool> seen(count, false);
  std::vector<NodeIndex> roots;
  for (NodeIndex start : g.node_indices()) {
    if (seen[start.index()]) continue;
    std::optional<NodeIndex> root;
    std::vector<NodeIndex> stack{start};
    while (!stack.empty()) {
      NodeIndex v = stack.back();
      stack.pop_back();
      if (seen[v.index()]) continue;
      seen[v.index()] = true;
      if (!root && g.incoming(v).empty()) root = v;
      std::vector<NodeIndex> next;
      for (EdgeIndex e : g.outgoing(v)) next.push_back(g.endpoints(e).second);
      for (EdgeIndex e : g.incoming(v)) next.push_back(g.endpoints(e).first);
      for (auto it = next.rbegin(); it != next.rend(); ++it)
        if (!seen[it->index()]) stack.push_back(*it);
    }
    if (!root) panic("planner graph component of node {} has no root", start.value);
    roots.push_back(*root);
  }

  while (count_sources(g) > roots.size()) {
    std::vector<bool> visited(count, false);
    for (NodeIndex r : roots) {
      std::vector<NodeIndex> stack{r};
      while (!stack.empty()) {
        NodeIndex v = stack.back();
        stack.pop_back();
        if (visited[v.index()]) continue;
        visited[v.index()] = true;
        for (EdgeIndex e : g.outgoing(v)) stack.push_back(g.endpoints(e).second);
      }
    }
    for (EdgeIndex e : g.edge_indices()) {
      auto [s, t] = g.endpoints(e);
      if (visited[s.index()] && visited[t.index()]) continue;
      auto weight = g.remove_edge(e);
      weight.transition_cost = weight.transition_cost.transposed();
      EdgeIndex again = g.add_edge(t, s, std::move(weight));
      NPU_ASSERT(again == e);
    }
  }
}

// Sources before targets; ties in index order.
template <typename G>
std::vector<NodeIndex> topological_order(const G& g) {
  auto order = g.topological_order();
  if (!order) panic("planner graph has a cycle");
  return std::move(*order);
}

template <typename G>
auto references_of(const G& g) {
  return [&g](NodeIndex n) { return g.node(n).num_references; };
}

// The stored table of `x`, reduced and laid out on `running`, added to or
// subtracted from it cell by cell.
template <PlannerCost C, typename G>
void correct(const G& g, CostTable<C>& running, NodeIndex x, bool add) {
  CostTable<C> t = CostTable<C>(g.node(x).cost_table).reduce(references_of(g));
  CostView<C> view = t.view_as(running.node_ids, running.array.shape);
  if (view.shape != running.array.shape) {
    panic("the table of node {} does not fit the table it corrects", x.value);
  }
  std::vector<std::size_t> own = running.array.strides();
  C* cells = running.array.cells.data();
  detail::for_each_cell2(view.shape, own, view.strides,
                         [&](std::size_t, std::size_t o, std::size_t v) {
                           if (add) {
                             cells[o] += view.data[v];
                           } else {
                             cells[o] -= view.data[v];
                           }
                         });
}

// Step 4 of the bottom-up pass: two tables merged at a node each hold, in
// full, the table of a node whose axis they share; add and subtract the
// stored tables of such nodes and of the shared nodes below them.
template <PlannerCost C, typename G>
void correction(const G& g, CostTable<C>& running, const std::vector<NodeIndex>& common_ids) {
  std::deque<NodeIndex> a(common_ids.begin(), common_ids.end()), b;
  std::vector<NodeIndex> la, lb;
  auto step = [&](std::deque<NodeIndex>& from, std::deque<NodeIndex>& to,
                  std::vector<NodeIndex>& taken) {
    NodeIndex x = from.front();
    from.pop_front();
    taken.push_back(x);
    const auto& ids = g.node(x).cost_table.node_ids;
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
      NodeIndex y = ids[i];
      if (g.node(y).num_references == 0) continue;
      auto it = std::find(from.begin(), from.end(), y);
      if (it != from.end()) {
        from.erase(it);
      } else {
        to.push_back(y);
      }
    }
  };
  while (!a.empty() || !b.empty()) {
    if (!a.empty()) step(a, b, la);
    if (!b.empty()) step(b, a, lb);
  }
  std::sort(la.begin(), la.end());
  std::sort(lb.begin(), lb.end());
  std::vector<NodeIndex> x, y;
  while (!la.empty() && !lb.empty()) {
    if (la.back() == lb.back()) {
      la.pop_back();
      lb.pop_back();
    } else if (lb.back() < la.back()) {
      x.push_back(la.back());
      la.pop_back();
    } else {
      y.push_back(lb.back());
      lb.pop_back();
    }
  }
  for (NodeIndex n : lb) correct(g, running, n, true);
  for (NodeIndex n : y) correct(g, running, n, true);
  for (NodeIndex n : la) correct(g, running, n, false);
  for (NodeIndex n : x) correct(g, running, n, false);
}

// Phase 2 for one node.
template <PlannerCost C, typename G>
Result<void> process(G& g, NodeIndex n, bool heuristic, const Limits& limits) {
  const auto& out = g.outgoing(n);
  CostTable<C> table;
  if (out.empty()) {
    const auto& in = g.incoming(n);
    if (in.empty()) panic("planner node {} has no edge", n.value);
    table = CostTable<C>::leaf(n, g.edge(in.front()).transition_cost.shape.at(0));
  } else {
    std::vector<NodeIndex> common_ids;
    std::optional<CostTable<C>> running;
    for (EdgeIndex e : out) {
      NodeIndex child = g.endpoints(e).second;
      const CostTable<C>& stored = g.node(child).cost_table;
      CostTable<C> extended = NPU_TRY(
          heuristic
              ? stored.divide(g.incoming(child).size()).extend(n, g.edge(e).transition_cost, limits)
              : stored.extend(n, g.edge(e).transition_cost, limits));
      CostTable<C> reduced = std::move(extended).reduce(references_of(g));
      if (!running) {
        running = std::move(reduced);
        continue;
      }
      auto merged = NPU_TRY(running->merge(reduced, limits));
      running = std::move(merged.table);
      common_ids.insert(common_ids.end(), merged.common_ids.begin(), merged.common_ids.end());
    }
    if (heuristic && !common_ids.empty()) {
      panic_with("assertion failed: !use_heuristic || common_ids.is_empty()");
    }
    correction(g, *running, common_ids);
    for (NodeIndex id : common_ids) {
      auto& refs = g.node(id).num_references;
      if (refs == 0) panic_with("assertion failed: self[nx].num_references > 0");
      --refs;
    }
    table = std::move(*running);
  }
  g.node(n).cost_table = std::move(table);
  if (!heuristic) {
    std::uint64_t d = g.incoming(n).size();
    if (d >= 2) {
      auto& own = g.node(n).num_references;
      own = checked_add(own, d - 1);
      const auto& ids = g.node(n).cost_table.node_ids;
      for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
        auto& refs = g.node(ids[i]).num_references;
        if (refs > 0) refs = checked_add(refs, d - 1);
      }
    }
  }
  return {};
}

// The position of the first minimum cell in row-major order.
template <PlannerCost C, typename Cells>
std::size_t first_minimum(const Cells& cells) {
  if (cells.empty()) panic("cannot choose from a cost table without cells");
  std::size_t best = 0;
  for (std::size_t i = 1; i < cells.size(); ++i)
    if (cells[i] < cells[best]) best = i;
  return best;
}

// Phase 3 for one node: fix the decided axes, add the parents' columns when
// the node itself is still open, and choose the first minimum.
template <PlannerCost C, typename G>
void read_back(const G& g, NodeIndex n, std::vector<std::optional<std::uint64_t>>& choice) {
  const CostTable<C>& t = g.node(n).cost_table;
  std::vector<std::size_t> strides = t.array.strides();
  std::size_t base = 0;
  std::vector<std::size_t> open_axes;
  for (std::size_t i = 0; i < t.node_ids.size(); ++i) {
    const auto& c = choice.at(t.node_ids[i].index());
    if (c) {
      if (*c >= t.array.shape[i])
        panic("choice {} is outside the axis of node {}", *c, t.node_ids[i].value);
      base += static_cast<std::size_t>(*c) * strides[i];
    } else {
      open_axes.push_back(i);
    }
  }
  std::vector<std::size_t> shape, sub_strides;
  for (std::size_t i : open_axes) {
    shape.push_back(t.array.shape[i]);
    sub_strides.push_back(strides[i]);
  }
  std::size_t cells_count = 1;
  for (std::size_t s : shape) cells_count *= s;
  std::vector<C> sub(cells_count, C::zero());
  detail::for_each_cell2(
      shape, sub_strides, sub_strides,
      [&](std::size_t o, std::size_t v, std::size_t) { sub[o] = t.array.cells[base + v]; });
  if (!choice[n.index()]) {
    if (open_axes.empty() || t.node_ids[open_axes.back()] != n) {
      panic("node {} is not the last axis of its own table", n.value);
    }
    std::size_t k = shape.back();
    for (EdgeIndex e : g.incoming(n)) {
      NodeIndex p = g.endpoints(e).first;
      if (!choice[p.index()]) panic("parent {} of node {} has no choice", p.value, n.value);
      const CostArray<C>& m = g.edge(e).transition_cost;
      if (m.ndim() != 2 || m.shape[0] != k)
        panic("the matrix of edge {} does not fit node {}", e.value, n.value);
      for (std::size_t o = 0; o < sub.size(); ++o)
        sub[o] += m.at2(o % k, static_cast<std::size_t>(*choice[p.index()]));
    }
  }
  std::size_t best = first_minimum<C>(sub);
  for (std::size_t i = open_axes.size(); i-- > 0;) {
    choice[t.node_ids[open_axes[i]].index()] = best % shape[i];
    best /= shape[i];
  }
}

}  // namespace solve_detail

template <PlannerCost C, typename N, typename E>
Result<std::pair<C, ChoiceMap>> solve(PlannerGraph<C, N, E>& graph, bool use_heuristic,
                                      const Limits& limits) {
  using namespace solve_detail;
  if (graph.node_count() == 0) return std::pair<C, ChoiceMap>{C::zero(), {}};
  std::vector<NodeIndex> nodes = graph.node_indices();

  root_components(graph);
  for (NodeIndex v : nodes) {
    graph.node(v).cost_table = CostTable<C>::placeholder();
    graph.node(v).num_references = 0;
  }

  std::vector<NodeIndex> order = topological_order(graph);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    NPU_TRY(process<C>(graph, *it, use_heuristic, limits));
  }
  for (NodeIndex v : nodes) {
    if (graph.node(v).num_references != 0) {
      panic("node {} keeps {} references after the bottom-up pass", v.value,
            graph.node(v).num_references);
    }
  }

  std::vector<std::optional<std::uint64_t>> choice(graph.node_bound());
  for (NodeIndex v : topological_order(graph)) read_back<C>(graph, v, choice);

  C total = C::zero();
  for (NodeIndex v : nodes) {
    if (!graph.incoming(v).empty()) continue;
    const auto& cells = graph.node(v).cost_table.array.cells;
    total = total + cells[first_minimum<C>(cells)];
  }
  ChoiceMap choices;
  choices.reserve(nodes.size());
  for (NodeIndex v : nodes) {
    if (!choice[v.index()]) panic("node {} has no choice after the readback", v.value);
    choices.emplace(v, *choice[v.index()]);
  }
  return std::pair<C, ChoiceMap>{std::move(total), std::move(choices)};
}

}  // namespace npu::utils::dp
