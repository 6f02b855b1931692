#pragma once
// The cost tables of the dynamic-programming planner.
//
// A cost table holds one axis per node whose choice is still open in it
// (`node_ids`, the owning node last); cell (i1, ..., in) is the best cost of
// the part of the graph the table summarises when node node_ids[j] takes
// choice ij. Tables are built, extended by a parent, reduced (eliminating
// axes no merge needs any more), merged and divided here; planner.h holds the
// graph and the solve.
//
// The planner is generic over its cost type C, which must provide:
//   C::zero(); a + b; a += b; a -= b; a.div(count) (each component rounded
//   up); a < b (the total order of costs).

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "utils/algo/dp/table_memory.h"
#include "utils/algo/graph/graph_index.h"
#include "utils/core/checked.h"
#include "utils/core/error.h"

namespace npu::utils::dp {

template <typename C>
concept PlannerCost = std::copyable<C> && requires(C a, const C b, std::uint64_t n) {
  { C::zero() } -> std::convertible_to<C>;
  { b + b } -> std::convertible_to<C>;
  a += b;
  a -= b;
  { b.div(n) } -> std::convertible_to<C>;
  { b < b } -> std::convertible_to<bool>;
};

using NodeIndex = graph::NodeIndex;

// How large tables may grow: a table holds at most `max_cells` cells, and all
// live tables of the process together at most `max_live_bytes` bytes.
struct Limits {
  std::uint64_t max_cells = 100'000'000;
  std::uint64_t max_live_bytes = 8ull << 30;
};

// A row-major n-dimensional array of costs.
template <PlannerCost C>
struct CostArray {
  std::vector<std::size_t> shape;
  std::vector<C, TableAllocator<C>> cells;

  static CostArray filled(std::vector<std::size_t> shape, const C& value) {
    std::size_t n = 1;
    for (std::size_t s : shape) n = checked_mul(n, s);
    CostArray a;
    a.shape = std::move(shape);
    a.cells.assign(n, value);
    return a;
  }
  // A rows x cols matrix from its cells in row-major order.
  static CostArray matrix(std::size_t rows, std::size_t cols, std::vector<C> values) {
    if (values.size() != checked_mul(rows, cols)) {
      panic("a {}x{} matrix needs {} cells, not {}", rows, cols, rows * cols, values.size());
    }
    CostArray a;
    a.shape = {rows, cols};
    a.cells.assign(values.begin(), values.end());
    return a;
  }

  std::size_t ndim() const { return shape.size(); }
  std::size_t size() const { return cells.size(); }
  std::vector<std::size_t> strides() const {
    std::vector<std::size_t> s(shape.size(), 1);
    for (std::size_t i = shape.size(); i-- > 1;) s[i - 1] = s[i] * shape[i];
    return s;
  }
  const C& at2(std::size_t row, std::size_t col) const {
    if (shape.size() != 2 || row >= shape[0] || col >= shape[1]) {
      panic("cell ({}, {}) is outside the transition matrix", row, col);
    }
    return cells[row * shape[1] + col];
  }
  // The matrix with rows and columns exchanged.
  CostArray transposed() const {
    NPU_ASSERT(shape.size() == 2);
    CostArray t;
    t.shape = {shape[1], shape[0]};
    t.cells.reserve(cells.size());
    for (std::size_t j = 0; j < shape[1]; ++j)
      for (std::size_t i = 0; i < shape[0]; ++i) t.cells.push_back(cells[i * shape[1] + j]);
    return t;
  }
  bool operator==(const CostArray&) const = default;
};

// A read-only strided view; a stride of 0 repeats the data along that axis.
template <PlannerCost C>
struct CostView {
  const C* data = nullptr;
  std::vector<std::size_t> shape;
  std::vector<std::size_t> strides;

  static CostView of(const CostArray<C>& a) {
    return CostView{a.cells.data(), a.shape, a.strides()};
  }
  std::size_t ndim() const { return shape.size(); }
  // The number of cells, saturating at the largest value.
  std::uint64_t cell_count() const {
    std::uint64_t n = 1;
    for (std::size_t s : shape) {
      auto m = try_mul<std::uint64_t>(n, s);
      if (!m) return std::numeric_limits<std::uint64_t>::max();
      n = *m;
    }
    return n;
  }
};

// Gives a view an extra axis of `length` at `position` that repeats its data.
template <PlannerCost C>
void insert_broadcast_axis(CostView<C>& view, std::size_t position, std::size_t length) {
  NPU_ASSERT(position <= view.shape.size());
  view.shape.insert(view.shape.begin() + static_cast<std::ptrdiff_t>(position), length);
  view.strides.insert(view.strides.begin() + static_cast<std::ptrdiff_t>(position), 0);
}

namespace detail {

// Calls f(out_index, offset_a, offset_b) for every cell of `shape` in
// row-major order, with the offsets of two views of that shape.
template <typename F>
void for_each_cell2(const std::vector<std::size_t>& shape, const std::vector<std::size_t>& sa,
                    const std::vector<std::size_t>& sb, F&& f) {
  std::size_t n = shape.size();
  if (n == 0) {
    f(std::size_t{0}, std::size_t{0}, std::size_t{0});
    return;
  }
  for (std::size_t s : shape)
    if (s == 0) return;
  std::size_t inner = shape[n - 1];
  std::size_t ia = sa[n - 1], ib = sb[n - 1];
  std::vector<std::size_t> index(n - 1, 0);
  std::size_t oa = 0, ob = 0, out = 0;
  while (true) {
    for (std::size_t j = 0; j < inner; ++j) f(out++, oa + j * ia, ob + j * ib);
    // Advance the odometer over the outer axes.
    std::size_t d = n - 1;
    while (d-- > 0) {
      ++index[d];
      oa += sa[d];
      ob += sb[d];
      if (index[d] < shape[d]) break;
      oa -= sa[d] * shape[d];
      ob -= sb[d] * shape[d];
      index[d] = 0;
    }
    if (d == static_cast<std::size_t>(-1)) return;
  }
}

template <typename C>
Error memory_explosion() {
  return Error("memory explosion");
}

// Whether a table of `cells` cells may be built now.
template <PlannerCost C>
bool fits(std::uint64_t cells, const Limits& limits) {
  if (cells > limits.max_cells) return false;
  auto bytes = try_mul<std::uint64_t>(cells, sizeof(C));
  if (!bytes) return false;
  auto total = try_add(live_table_bytes(), *bytes);
  return total && *total <= limits.max_live_bytes;
}

template <PlannerCost C>
CostArray<C> sum_views(const CostView<C>& a, const CostView<C>& b) {
  NPU_ASSERT(a.shape == b.shape);
  CostArray<C> out;
  out.shape = a.shape;
  out.cells.resize(static_cast<std::size_t>(a.cell_count()), C::zero());
  for_each_cell2(a.shape, a.strides, b.strides, [&](std::size_t o, std::size_t x, std::size_t y) {
    out.cells[o] = a.data[x] + b.data[y];
  });
  return out;
}

}  // namespace detail

template <PlannerCost C>
struct CostTable {
  std::vector<NodeIndex> node_ids;
  CostArray<C> array;

  // No axes and no cells: what a node holds until the solve reaches it.
  static CostTable placeholder() {
    CostTable t;
    t.array.shape = {0};
    return t;
  }
  // The table of a node without children: its own axis of k zero costs.
  static CostTable leaf(NodeIndex n, std::size_t k) {
    return CostTable{{n}, CostArray<C>::filled({k}, C::zero())};
  }

  // The child's table extended by an axis for its parent `p`: cell (..., i, j)
  // is cell (..., i) plus matrix(i, j), the matrix holding one row per choice
  // of the child and one column per choice of the parent. "memory explosion"
  // when the result would be too large; the inputs are unchanged.
  Result<CostTable> extend(NodeIndex p, const CostArray<C>& matrix,
                           const Limits& limits = {}) const {
    NPU_ASSERT(!node_ids.empty());
    if (matrix.ndim() != 2 || matrix.shape[0] != array.shape.back()) {
      panic("a transition matrix of shape {}x{} does not fit a child of {} choices",
            matrix.ndim() > 0 ? matrix.shape[0] : 0, matrix.ndim() > 1 ? matrix.shape[1] : 0,
            array.shape.back());
    }
    CostView<C> view = CostView<C>::of(array);
    insert_broadcast_axis(view, view.ndim(), matrix.shape[1]);
    if (!detail::fits<C>(view.cell_count(), limits)) return fail(detail::memory_explosion<C>());
    CostView<C> m{matrix.cells.data(), view.shape, std::vector<std::size_t>(view.ndim(), 0)};
    m.strides[view.ndim() - 2] = matrix.shape[1];
    m.strides[view.ndim() - 1] = 1;
    CostTable out{node_ids, detail::sum_views(view, m)};
    out.node_ids.push_back(p);
    return out;
  }

  // Removes every axis except the last whose node needs no further merge
  // (`references(node)` is 0), keeping the minimum over it; an earlier cell
  // is replaced only by a strictly smaller one.
  template <typename References>
  CostTable reduce(References&& references) && {
    if (node_ids.empty()) panic("cannot reduce a cost table without axes");
    std::vector<NodeIndex> eliminate;
    for (std::size_t i = 0; i + 1 < node_ids.size(); ++i)
      if (references(node_ids[i]) == 0) eliminate.push_back(node_ids[i]);
    CostTable t = std::move(*this);
    for (NodeIndex id : eliminate) {
      std::size_t a = static_cast<std::size_t>(std::find(t.node_ids.begin(), t.node_ids.end(), id) -
                                               t.node_ids.begin());
      t = std::move(t).min_over_axis(a);
    }
    return t;
  }

  struct Merged;
  // The cell-by-cell sum of two tables that end with the same node, laid out
  // on the union of their axes (this table's first), that node last.
  // `common_ids` are the nodes whose axes both carry.
  Result<Merged> merge(const CostTable& other, const Limits& limits = {}) const;

  // A view of this table laid out on the given (node, axis length) pairs:
  // axes are brought into the layout's order, missing ones broadcast.
  CostView<C> view_as(const std::vector<std::pair<NodeIndex, std::size_t>>& layout) const {
    CostView<C> view = CostView<C>::of(array);
    std::vector<NodeIndex> ids = node_ids;
    for (std::size_t i = 0; i < layout.size(); ++i) {
      auto [id, length] = layout[i];
      auto it = std::find(ids.begin() + static_cast<std::ptrdiff_t>(std::min(i, ids.size())),
                          ids.end(), id);
      if (it != ids.end()) {
        std::size_t j = static_cast<std::size_t>(it - ids.begin());
        std::swap(view.shape[i], view.shape[j]);
        std::swap(view.strides[i], view.strides[j]);
        std::swap(ids[i], ids[j]);
      } else {
        insert_broadcast_axis(view, i, length);
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(i), id);
      }
    }
    return view;
  }
  // The same, the layout given as node indices and axis lengths.
  CostView<C> view_as(const std::vector<NodeIndex>& ids,
                      const std::vector<std::size_t>& lengths) const {
    if (ids.size() != lengths.size()) {
      panic("a layout of {} nodes and {} axis lengths", ids.size(), lengths.size());
    }
    std::vector<std::pair<NodeIndex, std::size_t>> layout;
    for (std::size_t i = 0; i < ids.size(); ++i) layout.emplace_back(ids[i], lengths[i]);
    return view_as(layout);
  }

  // A copy whose every cell is divided by `count` (components rounded up).
  CostTable divide(std::uint64_t count) const {
    CostTable out{node_ids, {}};
    out.array.shape = array.shape;
    out.array.cells.reserve(array.cells.size());
    for (const C& c : array.cells) out.array.cells.push_back(c.div(count));
    return out;
  }

  bool operator==(const CostTable&) const = default;

 private:
  CostTable min_over_axis(std::size_t a) && {
    std::size_t len = array.shape[a];
    if (len == 0) {
      panic("cannot eliminate the axis of node {}: it has no choices", node_ids[a].value);
    }
    std::size_t outer = 1, inner = 1;
    for (std::size_t i = 0; i < a; ++i) outer *= array.shape[i];
    for (std::size_t i = a + 1; i < array.shape.size(); ++i) inner *= array.shape[i];
    CostTable out;
    out.node_ids = std::move(node_ids);
    out.node_ids.erase(out.node_ids.begin() + static_cast<std::ptrdiff_t>(a));
    out.array.shape = array.shape;
    out.array.shape.erase(out.array.shape.begin() + static_cast<std::ptrdiff_t>(a));
    out.array.cells.reserve(outer * inner);
    const C* src = array.cells.data();
    for (std::size_t o = 0; o < outer; ++o) {
      const C* block = src + o * len * inner;
      out.array.cells.insert(out.array.cells.end(), block, block + inner);
      C* best = out.array.cells.data() + o * inner;
      for (std::size_t k = 1; k < len; ++k) {
        const C* row = block + k * inner;
        for (std::size_t i = 0; i < inner; ++i)
          if (row[i] < best[i]) best[i] = row[i];
      }
    }
    return out;
  }
};

template <PlannerCost C>
struct CostTable<C>::Merged {
  CostTable table;
  std::vector<NodeIndex> common_ids;
};

template <PlannerCost C>
Result<typename CostTable<C>::Merged> CostTable<C>::merge(const CostTable& other,
                                                          const Limits& limits) const {
  if (node_ids.empty() || other.node_ids.empty() || node_ids.back() != other.node_ids.back()) {
    panic("cannot merge cost tables of different nodes");
  }
  using Pair = std::pair<NodeIndex, std::size_t>;
  std::vector<Pair> layout;
  std::vector<NodeIndex> common;
  for (std::size_t i = 0; i + 1 < node_ids.size(); ++i)
    layout.emplace_back(node_ids[i], array.shape[i]);
  std::size_t own = layout.size();
  for (std::size_t i = 0; i + 1 < other.node_ids.size(); ++i) {
    Pair p{other.node_ids[i], other.array.shape[i]};
    auto end = layout.begin() + static_cast<std::ptrdiff_t>(own);
    if (std::find(layout.begin(), end, p) != end) {
      common.push_back(p.first);
    } else {
      layout.push_back(p);
    }
  }
  layout.emplace_back(node_ids.back(), array.shape.back());
  CostView<C> a = view_as(layout);
  if (!detail::fits<C>(a.cell_count(), limits)) return fail(detail::memory_explosion<C>());
  CostView<C> b = other.view_as(layout);
  if (a.shape != b.shape) panic("cost tables of one node disagree on its axis lengths");
  Merged m{CostTable{{}, detail::sum_views(a, b)}, std::move(common)};
  for (const Pair& p : layout) m.table.node_ids.push_back(p.first);
  return m;
}

}  // namespace npu::utils::dp
