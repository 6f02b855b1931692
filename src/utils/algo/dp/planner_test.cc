#include "utils/algo/dp/planner.h"

#include <gtest/gtest.h>

#include <random>

#include "utils/core/checked.h"
#include "utils/core/integer.h"

namespace npu::utils::dp {
namespace {

// A cost as the tactic search has it: compilable with two components
// compared second first, or uncompilable (above every compilable cost).
struct Cost {
  bool compilable = true;
  std::uint64_t first = 0;
  std::uint64_t second = 0;

  static Cost zero() { return {}; }
  static Cost never() { return {false, 0, 0}; }
  friend Cost operator+(const Cost& a, const Cost& b) {
    if (!a.compilable || !b.compilable) return never();
    return {true, checked_add(a.first, b.first), checked_add(a.second, b.second)};
  }
  Cost& operator+=(const Cost& b) { return *this = *this + b; }
  Cost& operator-=(const Cost& b) {
    if (!compilable || !b.compilable) return *this = never();
    first = checked_sub(first, b.first);
    second = checked_sub(second, b.second);
    return *this;
  }
  Cost div(std::uint64_t n) const {
    if (!compilable) return never();
    return {true, div_ceil(first, n), div_ceil(second, n)};
  }
  friend bool operator<(const Cost& a, const Cost& b) {
    if (!a.compilable) return false;
    if (!b.compilable) return true;
    return std::pair(a.second, a.first) < std::pair(b.second, b.first);
  }
  friend bool operator==(const Cost& a, const Cost& b) {
    return a.compilable == b.compilable &&
           (!a.compilable || (a.first == b.first && a.second == b.second));
  }
};

Cost c(std::uint64_t v) {
  return {true, 0, v};
}

using Graph = PlannerGraph<Cost, int, int>;
using Table = CostTable<Cost>;

CostArray<Cost> matrix(std::size_t rows, std::size_t cols, std::vector<std::uint64_t> values) {
  std::vector<Cost> cells;
  for (auto v : values) cells.push_back(c(v));
  return CostArray<Cost>::matrix(rows, cols, cells);
}

std::vector<std::uint64_t> seconds(const Table& t) {
  std::vector<std::uint64_t> out;
  for (const Cost& x : t.array.cells) out.push_back(x.second);
  return out;
}

auto no_references = [](NodeIndex) { return std::uint64_t{0}; };

std::vector<NodeIndex> ids(std::initializer_list<std::uint32_t> values) {
  std::vector<NodeIndex> out;
  for (std::uint32_t v : values) out.push_back(NodeIndex(v));
  return out;
}

TEST(CostTable, ExtendAndLimit) {
  Table leaf = Table::leaf(NodeIndex(1), 2);
  auto t = leaf.extend(NodeIndex(0), matrix(2, 3, {1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->node_ids, ids({1, 0}));
  EXPECT_EQ(t->array.shape, (std::vector<std::size_t>{2, 3}));
  EXPECT_EQ(seconds(*t), (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6}));

  Limits limits{.max_cells = 6, .max_live_bytes = Limits{}.max_live_bytes};
  EXPECT_TRUE(leaf.extend(NodeIndex(0), matrix(2, 3, {1, 2, 3, 4, 5, 6}), limits));
  auto big = leaf.extend(NodeIndex(0), matrix(2, 4, {1, 2, 3, 4, 5, 6, 7, 8}), limits);
  ASSERT_FALSE(big);
  EXPECT_EQ(big.error().display(), "memory explosion");
  // The default limit: exactly 100000000 cells are accepted, one more is not.
  CostTable<Cost> wide{ids({1}), CostArray<Cost>::filled({1}, Cost::zero())};
  Limits bytes_only{.max_cells = 100'000'000, .max_live_bytes = 0};
  CostArray<Cost> row;
  row.shape = {1, 100'000'001};
  EXPECT_EQ(wide.extend(NodeIndex(0), row, bytes_only).error().display(), "memory explosion");
}

TEST(CostTable, LiveMemoryBudget) {
  std::uint64_t before = live_table_bytes();
  {
    auto table = Table::leaf(NodeIndex(0), 1000);
    EXPECT_EQ(live_table_bytes(), before + 1000 * sizeof(Cost));
    Limits tight{.max_cells = 100'000'000,
                 .max_live_bytes = live_table_bytes() + 100 * sizeof(Cost)};
    EXPECT_EQ(Table::leaf(NodeIndex(1), 1)
                  .extend(NodeIndex(2), matrix(1, 101, std::vector<std::uint64_t>(101, 1)), tight)
                  .error()
                  .display(),
              "memory explosion");
  }
  EXPECT_EQ(live_table_bytes(), before);
}

TEST(CostTable, Reduce) {
  Table t{ids({5, 7}), matrix(2, 2, {1, 2, 3, 4})};
  EXPECT_EQ(Table(t).reduce([](NodeIndex) { return std::uint64_t{1}; }), t);
  Table own = Table::leaf(NodeIndex(3), 2);
  EXPECT_EQ(Table(own).reduce(no_references), own);

  // [x, y, n] with x and y unreferenced gives n's minima.
  Table xyn{ids({0, 1, 2}), {}};
  xyn.array.shape = {2, 2, 3};
  for (std::uint64_t v : {9, 8, 7, 6, 5, 4, 3, 20, 2, 1, 10, 6}) xyn.array.cells.push_back(c(v));
  Table reduced = Table(xyn).reduce(no_references);
  EXPECT_EQ(reduced.node_ids, ids({2}));
  EXPECT_EQ(seconds(reduced), (std::vector<std::uint64_t>{1, 5, 2}));

  // Uncompilable everywhere stays uncompilable; one compilable position wins.
  Table u{ids({0, 1}),
          CostArray<Cost>::matrix(2, 2, {Cost::never(), Cost::never(), Cost::never(), c(4)})};
  Table ur = Table(u).reduce(no_references);
  EXPECT_FALSE(ur.array.cells[0].compilable);
  EXPECT_EQ(ur.array.cells[1], c(4));
  EXPECT_THROW(Table().reduce(no_references), Panic);
}

TEST(CostTable, MergeDivideAndViews) {
  Table xn{ids({0, 2}), matrix(2, 2, {1, 2, 3, 4})};
  Table yn{ids({1, 2}), matrix(3, 2, {10, 20, 30, 40, 50, 60})};
  auto m = xn.merge(yn);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->table.node_ids, ids({0, 1, 2}));
  EXPECT_TRUE(m->common_ids.empty());
  EXPECT_EQ(m->table.array.shape, (std::vector<std::size_t>{2, 3, 2}));
  // cell (x, y, n) = xn(x, n) + yn(y, n)
  EXPECT_EQ(m->table.array.cells[1 * 6 + 2 * 2 + 1], c(4 + 60));

  auto same = xn.merge(xn);
  EXPECT_EQ(same->table.node_ids, ids({0, 2}));
  EXPECT_EQ(seconds(same->table), (std::vector<std::uint64_t>{2, 4, 6, 8}));
  EXPECT_EQ(same->common_ids, ids({0}));
  EXPECT_THROW((void)xn.merge(Table::leaf(NodeIndex(0), 2)), Panic);

  Table seven{ids({0}), CostArray<Cost>::filled({1}, Cost{true, 7, 9})};
  EXPECT_EQ(seven.divide(2).array.cells[0], (Cost{true, 4, 5}));

  // Viewing [x, n] as [n, y, x] transposes and broadcasts.
  auto view = xn.view_as({{NodeIndex(2), 2}, {NodeIndex(9), 4}, {NodeIndex(0), 2}});
  EXPECT_EQ(view.shape, (std::vector<std::size_t>{2, 4, 2}));
  EXPECT_EQ(view.strides, (std::vector<std::size_t>{1, 0, 2}));
  EXPECT_THROW(xn.view_as(ids({0}), std::vector<std::size_t>{}), Panic);
}

// ---- solve ----------------------------------------------------------------

Graph chain_graph(std::vector<std::size_t> choices, std::vector<CostArray<Cost>> matrices) {
  Graph g;
  for (std::size_t i = 0; i < choices.size(); ++i) g.add_node(Node<Cost, int>::create(int(i)));
  for (std::size_t i = 0; i + 1 < choices.size(); ++i)
    g.add_edge(NodeIndex(i), NodeIndex(i + 1), Edge<Cost, int>{matrices[i], int(i)});
  return g;
}

TEST(Solve, EmptyGraph) {
  Graph g;
  auto r = solve(g, false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->first, Cost::zero());
  EXPECT_TRUE(r->second.empty());
}

TEST(Solve, SingleEdge) {
  // rows for b (3 choices), columns for a (2 choices)
  Graph g = chain_graph({2, 3}, {matrix(3, 2, {5, 4, 3, 9, 7, 3})});
  for (bool heuristic : {false, true}) {
    auto r = solve(g, heuristic);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->first, c(3));
    // Column minima are 3 (column 0) and 3 (column 1): the first is taken,
    // then the first row holding it.
    EXPECT_EQ(r->second.at(NodeIndex(0)), 0u);
    EXPECT_EQ(r->second.at(NodeIndex(1)), 1u);
  }
}

TEST(Solve, ReversesEdgesToOneRoot) {
  // r1 = 0 and r2 = 2 both point at a = 1.
  Graph g;
  for (int i = 0; i < 3; ++i) g.add_node(Node<Cost, int>::create(i));
  g.add_edge(NodeIndex(0), NodeIndex(1), {matrix(2, 2, {1, 2, 3, 4}), 10});
  EdgeIndex second = g.add_edge(NodeIndex(2), NodeIndex(1), {matrix(2, 3, {1, 2, 3, 4, 5, 6}), 20});
  auto r = solve(g, false);
  ASSERT_TRUE(r);
  EXPECT_EQ(g.endpoints(second), (std::pair{NodeIndex(1), NodeIndex(2)}));
  EXPECT_EQ(g.edge(second).user_data, 20);
  EXPECT_EQ(g.edge(second).transition_cost, matrix(3, 2, {1, 4, 2, 5, 3, 6}));
  EXPECT_TRUE(g.incoming(NodeIndex(2)).size() == 1 && g.incoming(NodeIndex(0)).empty());
  EXPECT_EQ(r->first, c(2));
}

Graph diamond() {
  // a=0 -> p=1, a -> q=2, p -> c=3, q -> c
  Graph g;
  for (int i = 0; i < 4; ++i) g.add_node(Node<Cost, int>::create(i));
  auto n = [](std::uint32_t i) { return NodeIndex(i); };
  g.add_edge(n(0), n(1), {matrix(2, 2, {1, 5, 5, 1}), 0});
  g.add_edge(n(0), n(2), {matrix(2, 2, {2, 6, 6, 2}), 1});
  g.add_edge(n(1), n(3), {matrix(2, 2, {0, 9, 9, 0}), 2});
  g.add_edge(n(2), n(3), {matrix(2, 2, {9, 0, 0, 9}), 3});
  return g;
}

TEST(Solve, DiamondExact) {
  Graph g = diamond();
  auto r = solve(g, false);
  ASSERT_TRUE(r);
  EXPECT_EQ(g.node(NodeIndex(0)).cost_table.node_ids, ids({3, 0}));
  EXPECT_EQ(g.node(NodeIndex(1)).cost_table.node_ids, ids({3, 1}));
  for (NodeIndex n : g.node_indices()) EXPECT_EQ(g.node(n).num_references, 0u);
  // p and q must disagree for c to be free: 1 + 6 + 0 + 0 at best.
  EXPECT_EQ(r->first, c(7));
}

TEST(Solve, DiamondHeuristicHalvesSharedChild) {
  Graph g = diamond();
  auto r = solve(g, true);
  ASSERT_TRUE(r);
  for (NodeIndex n : g.node_indices()) EXPECT_EQ(g.node(n).cost_table.node_ids.size(), 1u);
}

TEST(Solve, UncompilableCellsAreAvoided) {
  Graph g = chain_graph(
      {2, 2, 2}, {CostArray<Cost>::matrix(2, 2, {Cost::never(), c(100), c(1), c(1)}),
                  CostArray<Cost>::matrix(2, 2, {c(1), Cost::never(), Cost::never(), c(1)})});
  auto r = solve(g, false);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->first.compilable);
  Graph all_bad = chain_graph({1, 1}, {CostArray<Cost>::matrix(1, 1, {Cost::never()})});
  EXPECT_FALSE(solve(all_bad, false)->first.compilable);
}

TEST(Solve, MemoryExplosionThenHeuristic) {
  Graph g = diamond();
  Limits tiny{.max_cells = 4, .max_live_bytes = Limits{}.max_live_bytes};
  auto exact = solve(g, false, tiny);
  ASSERT_FALSE(exact);
  EXPECT_EQ(exact.error().display(), "memory explosion");
  auto retry = solve(g, true, tiny);
  ASSERT_TRUE(retry);
  auto again = solve(g, false);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->first, c(7));
}

TEST(Solve, IsolatedNodeIsRefused) {
  Graph g;
  g.add_node(Node<Cost, int>::create(0));
  EXPECT_THROW((void)solve(g, false), Panic);
}

TEST(Solve, DotText) {
  Graph g = chain_graph({2, 2}, {matrix(2, 2, {1, 2, 3, 4})});
  std::string out;
  write_dot(
      g, out, [](NodeIndex n, const auto&) { return fmt::format("node \"{}\"", n.value); },
      [](EdgeIndex, const auto&) { return std::string(); });
  EXPECT_EQ(out,
            "digraph {\n    0 [ label=\"node \\\"0\\\"\" shape=\"box\" ]\n"
            "    1 [ label=\"node \\\"1\\\"\" shape=\"box\" ]\n    0 -> 1 [ label=\"\" ]\n}\n");
}

// ---- against brute force --------------------------------------------------

struct Problem {
  std::vector<std::size_t> choices;
  struct Arc {
    NodeIndex source, target;
    CostArray<Cost> matrix;
  };
  std::vector<Arc> arcs;
};

// A random acyclic graph: a random order of the nodes, edges from earlier to
// later ones, every node on some edge.
Problem random_problem(std::mt19937_64& rng, std::size_t nodes, double density, bool tree) {
  Problem p;
  std::uniform_int_distribution<std::size_t> k(1, 3);
  for (std::size_t i = 0; i < nodes; ++i) p.choices.push_back(k(rng));
  std::vector<NodeIndex> order;
  for (std::size_t i = 0; i < nodes; ++i) order.push_back(NodeIndex(i));
  std::shuffle(order.begin(), order.end(), rng);
  std::uniform_real_distribution<double> unit(0, 1);
  std::uniform_int_distribution<std::uint64_t> cost(0, 9);
  auto arc = [&](NodeIndex s, NodeIndex t) {
    std::vector<Cost> cells;
    for (std::size_t i = 0; i < p.choices[t.index()] * p.choices[s.index()]; ++i)
      cells.push_back(unit(rng) < 0.05 ? Cost::never() : Cost{true, cost(rng), cost(rng)});
    p.arcs.push_back(
        {s, t, CostArray<Cost>::matrix(p.choices[t.index()], p.choices[s.index()], cells)});
  };
  for (std::size_t j = 1; j < nodes; ++j) {
    if (tree) {
      std::uniform_int_distribution<std::size_t> parent(0, j - 1);
      std::size_t i = parent(rng);
      // Trees with edges pointing either way.
      if (unit(rng) < 0.3) {
        arc(order[j], order[i]);
      } else {
        arc(order[i], order[j]);
      }
      continue;
    }
    bool any = false;
    for (std::size_t i = 0; i < j; ++i) {
      if (unit(rng) < density) {
        arc(order[i], order[j]);
        // Now and then a parallel edge.
        if (unit(rng) < 0.1) arc(order[i], order[j]);
        any = true;
      }
    }
    if (!any) arc(order[std::uniform_int_distribution<std::size_t>(0, j - 1)(rng)], order[j]);
  }
  return p;
}

Cost evaluate(const Problem& p, const std::vector<std::size_t>& choice) {
  Cost total = Cost::zero();
  for (const auto& a : p.arcs)
    total += a.matrix.at2(choice[a.target.index()], choice[a.source.index()]);
  return total;
}

Cost brute_force(const Problem& p) {
  std::vector<std::size_t> choice(p.choices.size(), 0);
  Cost best = Cost::never();
  bool first = true;
  while (true) {
    Cost c = evaluate(p, choice);
    if (first || c < best) best = c;
    first = false;
    std::size_t d = 0;
    while (d < choice.size() && ++choice[d] == p.choices[d]) choice[d++] = 0;
    if (d == choice.size()) return best;
  }
}

Graph build(const Problem& p) {
  Graph g;
  for (std::size_t i = 0; i < p.choices.size(); ++i) g.add_node(Node<Cost, int>::create(int(i)));
  for (const auto& a : p.arcs) g.add_edge(a.source, a.target, {a.matrix, 0});
  return g;
}

std::vector<std::size_t> chosen(const ChoiceMap& m, std::size_t n) {
  std::vector<std::size_t> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = m.at(NodeIndex(i));
  return out;
}

TEST(Solve, MatchesBruteForceOnTrees) {
  std::mt19937_64 rng(20240611);
  for (int round = 0; round < 300; ++round) {
    Problem p = random_problem(rng, 2 + round % 8, 0, true);
    Cost best = brute_force(p);
    for (bool heuristic : {false, true}) {
      Graph g = build(p);
      auto r = solve(g, heuristic);
      ASSERT_TRUE(r);
      // After rooting every node of a tree has one parent, so nothing is
      // shared and both modes are exact.
      EXPECT_EQ(r->first, best) << "round " << round;
      EXPECT_EQ(evaluate(p, chosen(r->second, p.choices.size())), best) << "round " << round;
    }
  }
}

TEST(Solve, MatchesBruteForceOnDags) {
  std::mt19937_64 rng(7);
  for (int round = 0; round < 1000; ++round) {
    Problem p = random_problem(rng, 3 + round % 8, round % 2 ? 0.3 : 0.6, false);
    Cost best = brute_force(p);
    Graph g = build(p);
    auto r = solve(g, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->first, best) << "round " << round;
    EXPECT_EQ(evaluate(p, chosen(r->second, p.choices.size())), best) << "round " << round;

    Graph h = build(p);
    auto hr = solve(h, true);
    ASSERT_TRUE(hr);
    Cost heuristic_cost = evaluate(p, chosen(hr->second, p.choices.size()));
    EXPECT_FALSE(heuristic_cost < best);
  }
}

}  // namespace
}  // namespace npu::utils::dp
