// The planner on a problem of the size the tactic search hands it: a residual
// network of a few hundred operators with tens of candidate tactics each, and
// the cost-table merge that dominates the exact solve.

#include <benchmark/benchmark.h>

#include <random>

#include "utils/algo/dp/planner.h"
#include "utils/core/checked.h"
#include "utils/core/integer.h"

namespace {

using npu::utils::dp::CostArray;
using npu::utils::dp::CostTable;
using npu::utils::dp::Edge;
using npu::utils::dp::Node;
using npu::utils::dp::NodeIndex;

// Compilable (first, second), compared second first, or uncompilable.
struct Cost {
  bool compilable = true;
  std::uint64_t first = 0;
  std::uint64_t second = 0;

  static Cost zero() { return {}; }
  friend Cost operator+(const Cost& a, const Cost& b) {
    if (!a.compilable || !b.compilable) return {false, 0, 0};
    return {true, npu::checked_add(a.first, b.first), npu::checked_add(a.second, b.second)};
  }
  Cost& operator+=(const Cost& b) { return *this = *this + b; }
  Cost& operator-=(const Cost& b) {
    if (!compilable || !b.compilable) return *this = {false, 0, 0};
    first = npu::checked_sub(first, b.first);
    second = npu::checked_sub(second, b.second);
    return *this;
  }
  Cost div(std::uint64_t n) const {
    if (!compilable) return *this;
    return {true, npu::utils::div_ceil(first, n), npu::utils::div_ceil(second, n)};
  }
  friend bool operator<(const Cost& a, const Cost& b) {
    if (!a.compilable) return false;
    if (!b.compilable) return true;
    return a.second != b.second ? a.second < b.second : a.first < b.first;
  }
};

using Graph = npu::utils::dp::PlannerGraph<Cost, int, int>;

CostArray<Cost> random_matrix(std::mt19937_64& rng, std::size_t rows, std::size_t cols) {
  std::uniform_int_distribution<std::uint64_t> cost(0, 1000);
  std::vector<Cost> cells(rows * cols);
  for (auto& c : cells) c = Cost{true, cost(rng), cost(rng)};
  return CostArray<Cost>::matrix(rows, cols, std::move(cells));
}

// `blocks` residual blocks: x -> conv -> conv -> add, with x -> add as well.
Graph residual_network(int blocks, std::size_t candidates) {
  std::mt19937_64 rng(1234567890);
  Graph g;
  auto node = [&] { return g.add_node(Node<Cost, int>::create(0)); };
  auto edge = [&](NodeIndex a, NodeIndex b) {
    g.add_edge(a, b, Edge<Cost, int>{random_matrix(rng, candidates, candidates), 0});
  };
  NodeIndex x = node();
  for (int b = 0; b < blocks; ++b) {
    NodeIndex c1 = node(), c2 = node(), add = node();
    edge(x, c1);
    edge(c1, c2);
    edge(c2, add);
    edge(x, add);
    x = add;
  }
  return g;
}

void BM_SolveExact(benchmark::State& state) {
  Graph g = residual_network(static_cast<int>(state.range(0)), state.range(1));
  for (auto _ : state) {
    auto r = npu::utils::dp::solve(g, false);
    if (!r) state.SkipWithError(r.error().display().c_str());
    benchmark::DoNotOptimize(r);
  }
  state.counters["nodes"] = static_cast<double>(g.node_count());
}
BENCHMARK(BM_SolveExact)->Args({64, 16})->Args({64, 48})->Unit(benchmark::kMillisecond);

void BM_SolveHeuristic(benchmark::State& state) {
  Graph g = residual_network(static_cast<int>(state.range(0)), state.range(1));
  for (auto _ : state) {
    auto r = npu::utils::dp::solve(g, true);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_SolveHeuristic)->Args({64, 48})->Unit(benchmark::kMillisecond);

// Merging [x, n] with [y, n]: a table over x, y and n.
void BM_MergeDisjoint(benchmark::State& state) {
  std::mt19937_64 rng(7);
  std::size_t k = state.range(0);
  CostTable<Cost> a{{NodeIndex(0), NodeIndex(2)}, random_matrix(rng, k, k)};
  CostTable<Cost> b{{NodeIndex(1), NodeIndex(2)}, random_matrix(rng, k, k)};
  for (auto _ : state) {
    auto m = a.merge(b);
    benchmark::DoNotOptimize(m);
  }
  state.SetItemsProcessed(state.iterations() * k * k * k);
}
BENCHMARK(BM_MergeDisjoint)->Arg(32)->Arg(64);

// Merging two tables over the same axes in different orders.
void BM_MergeShared(benchmark::State& state) {
  std::mt19937_64 rng(7);
  std::size_t k = state.range(0);
  NodeIndex x(0), y(1), n(2);
  CostTable<Cost> a{{x, y, n}, CostArray<Cost>::filled({k, k, k}, Cost{true, 1, 2})};
  CostTable<Cost> b{{y, x, n}, CostArray<Cost>::filled({k, k, k}, Cost{true, 3, 4})};
  for (auto _ : state) {
    auto m = a.merge(b);
    benchmark::DoNotOptimize(m);
  }
  state.SetItemsProcessed(state.iterations() * k * k * k);
}
BENCHMARK(BM_MergeShared)->Arg(32)->Arg(64);

}  // namespace
