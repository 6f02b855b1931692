#include "ir_common/shape/axis_projection.h"

#include <fmt/ranges.h>

#include <functional>

#include "alu/window.h"
#include "ir_common/axis/arith.h"
#include "ir_common/shape/lowered_activation.h"
#include "utils/core/checked.h"

namespace npu {

// ---- ProjectionAxis and ShapeView ---------------------------------------------------------------

ProjectionAxis ProjectionAxis::inner_child() const {
  return {shape_id, shape_axis,
          checked_add<std::uint64_t>(checked_mul<std::uint64_t>(2, partition_index), 1)};
}
ProjectionAxis ProjectionAxis::outer_child() const {
  return {shape_id, shape_axis,
          checked_add<std::uint64_t>(checked_mul<std::uint64_t>(2, partition_index), 2)};
}
std::pair<ProjectionAxis, ProjectionAxis> ProjectionAxis::split_children() const {
  return {outer_child(), inner_child()};
}

std::string ProjectionAxis::named(const std::map<std::uint64_t, std::string>& names) const {
  auto it = names.find(shape_id);
  if (it == names.end()) panic_missing();
  if (partition_index != 0)
    return fmt::format("{}_{}_{}", it->second, disp(shape_axis), partition_index);
  return fmt::format("{}_{}", it->second, disp(shape_axis));
}

void npu_display(std::string& out, const ProjectionAxis& a) {
  if (a.shape_id != 0 || a.partition_index != 0) {
    out += fmt::format("{}_{}_{}", a.shape_id, disp(a.shape_axis), a.partition_index);
  } else {
    out += axis_text(a.shape_axis);
  }
}

Result<ShapeView> ShapeView::divide(std::uint64_t divisor) {
  if (divisor == 0) panic("attempt to calculate the remainder with a divisor of zero");
  std::int64_t d = narrow<std::int64_t>(divisor);
  if (offset % d != 0 || slice_size % divisor != 0 || size % divisor != 0)
    return fail("ShapeView({}) should be aligned with divisor({})", disp(*this), divisor);
  offset /= d;
  slice_size /= divisor;
  size /= divisor;
  return *this;
}

void npu_display(std::string& out, const ShapeView& v) {
  if (v.offset != 0 || v.size != v.slice_size) {
    out += fmt::format("{}({},{})", v.size, v.offset, v.slice_size);
  } else {
    out += std::to_string(v.size);
  }
}

// ---- AxisOrder ----------------------------------------------------------------------------------

std::size_t AxisOrder::index_of(const ProjectionAxis& a) const {
  std::size_t i = axes.position(a);
  if (i == axes.size()) panic_missing();
  return i;
}

Result<ProjectionAxis> AxisOrder::reverse_index(std::uint64_t i) const {
  if (i >= axes.size()) return fail("{} cannot access reverse_index {}.", disp(*this), i);
  return axes[axes.size() - 1 - static_cast<std::size_t>(i)];
}

Result<AxisOrder> AxisOrder::split_axis(AxisOrder order, const ProjectionAxis& target) {
  auto [outer, inner] = target.split_children();
  if (!order.axes.contains(target))
    return fail("target_axis({}) should be in axis_map({})", disp(target), disp(order));
  if (order.axes.contains(outer))
    return fail("outer_axis({}) should not be in axis_map({})", disp(outer), disp(order));
  if (order.axes.contains(inner))
    return fail("inner_axis({}) should not be in axis_map({})", disp(inner), disp(order));
  auto& keys = order.axes.keys();
  auto it = keys.begin() + static_cast<std::ptrdiff_t>(order.axes.position(target));
  *it = outer;
  keys.insert(it + 1, inner);
  return order;
}

std::string AxisOrder::named(const std::map<std::uint64_t, std::string>& names) const {
  std::vector<std::string> parts;
  for (const auto& a : axes) parts.push_back(a.named(names));
  return fmt::format("[{}]", fmt::join(parts, ", "));
}

void npu_display(std::string& out, const AxisOrder& o) {
  out += '[';
  for (std::size_t i = 0; i < o.axes.size(); ++i) {
    if (i != 0) out += ", ";
    npu_display(out, o.axes[i]);
  }
  out += ']';
}

// ---- AxisProjection: queries --------------------------------------------------------------------

AxisProjection AxisProjection::from_lowered_activation(const LoweredActivationShape& shape) {
  AxisProjection p;
  std::optional<ProjectionAxis> previous;
  for (const auto& [a, size] : shape.axis_size_map) {
    auto n = shape.axis_size(a);
    if (!n) panic_missing();
    ProjectionAxis axis(a);
    p.views.insert_or_assign(axis, ShapeView::fresh(*n));
    if (previous) p.inner_of.insert_or_assign(*previous, axis);
    previous = axis;
  }
  return p;
}

bool AxisProjection::contains(const ProjectionAxis& a) const {
  return tiles.contains(a) || views.contains(a);
}

std::optional<std::uint64_t> AxisProjection::size_of(const ProjectionAxis& a) const {
  if (const auto* t = tiles.find(a)) return *t;
  if (const auto* v = views.find(a)) return v->slice_size;
  return std::nullopt;
}

std::optional<ShapeView> AxisProjection::get_view(const ProjectionAxis& a) const {
  if (const auto* v = views.find(a)) return *v;
  if (const auto* v = saved_views.find(a)) return *v;
  return std::nullopt;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> AxisProjection::view_extent(
    const ProjectionAxis& a) const {
  if (const auto* v = views.find(a)) return std::pair{v->size, v->slice_size};
  return std::nullopt;
}

AxisOrder AxisProjection::axis_order() const {
  AxisOrder o;
  for (const auto& [a, n] : tiles) o.axes.insert(a);
  for (const auto& [a, v] : views) o.axes.insert(a);
  return o;
}

std::strong_ordering AxisProjection::compare_positions(const ProjectionAxis& a,
                                                       const ProjectionAxis& b) const {
  std::size_t pa = views.position(a), pb = views.position(b);
  if (pa == views.size() || pb == views.size()) panic_missing();
  return pa <=> pb;
}

bool AxisProjection::precedes(const ProjectionAxis& a, const ProjectionAxis& b) const {
  if (tiles.contains(a) || tiles.contains(b) || !contains(a) || !contains(b)) return false;
  if (a == b) return true;
  return views.position(a) < views.position(b);
}

bool AxisProjection::any_precedes(const AxisProjection& other, const ProjectionAxis& a) const {
  for (const auto& name : other.axis_order().axes)
    if (precedes(name, a)) return true;
  return false;
}

Result<ProjectionAxis> AxisProjection::reverse_axis(std::uint64_t i) const {
  if (i >= views.size()) return fail("");
  return views.at_position(views.size() - 1 - static_cast<std::size_t>(i)).first;
}

Result<std::uint64_t> AxisProjection::stride_of(const ProjectionAxis& a,
                                                std::uint64_t accumulator) const {
  ProjectionAxis current = a;
  while (const ProjectionAxis* p = inner_of.find(current)) {
    auto v = get_view(*p);
    if (!v) return fail("failed to get_view {}", disp(*p));
    accumulator = checked_mul(accumulator, v->size);
    current = *p;
  }
  return accumulator;
}

Result<std::uint64_t> AxisProjection::element_stride(const ProjectionAxis& a) const {
  if (tiles.contains(a)) return 0;
  return stride_of(a, 1);
}

ProjectionAxis AxisProjection::root_axis(const ProjectionAxis& a) const {
  ProjectionAxis current = a;
  while (const ProjectionAxis* s = source_of.find(current)) current = *s;
  return current;
}

std::uint64_t AxisProjection::volume(std::span<const ProjectionAxis> axes) const {
  std::uint64_t v = 1;
  for (const auto& a : axes) {
    auto n = size_of(a);
    if (!n) panic_missing();
    v = checked_mul(v, *n);
  }
  return v;
}

Result<std::int64_t> AxisProjection::base_offset(std::span<const ProjectionAxis> axes,
                                                 std::int64_t divisor) const {
  OrderedSet<ProjectionAxis> roots;
  for (const auto& a : axes) roots.insert(root_axis(a));
  std::int64_t sum = 0;
  for (const auto& r : roots) {
    auto v = get_view(r);
    if (!v) panic_missing();
    std::uint64_t s = NPU_TRY(element_stride(r));
    std::int64_t term = checked_div(checked_mul(v->offset, narrow<std::int64_t>(s)), divisor);
    sum = checked_add(sum, term);
  }
  return sum;
}

Result<std::vector<std::uint64_t>> AxisProjection::permuted_sizes(const AxisOrder& order,
                                                                  bool trusted) const {
  AxisProjection p = NPU_TRY(permute_like(*this, order, trusted));
  std::vector<std::uint64_t> out;
  for (const auto& [a, v] : p.views) out.push_back(v.slice_size);
  return out;
}

// ---- AxisProjection: updates in place -----------------------------------------------------------

void AxisProjection::slice_axis(const ProjectionAxis& a, std::int64_t delta, std::uint64_t n) {
  if (ShapeView* v = views.find(a)) {
    v->offset = checked_add(v->offset, delta);
    v->slice_size = n;
  } else if (std::uint64_t* t = tiles.find(a)) {
    *t = n;
  }
}

void AxisProjection::set_slice_size(const ProjectionAxis& a, std::uint64_t n) {
  ShapeView* v = views.find(a);
  if (v == nullptr) panic_missing();
  v->slice_size = n;
}

Result<void> AxisProjection::set_axis_size(const ProjectionAxis& a, std::uint64_t n) {
  std::uint64_t* t = tiles.find(a);
  if (t == nullptr) return fail("axis({}) doesn't exist in {}", disp(a), disp(*this));
  *t = n;
  return {};
}

Result<void> AxisProjection::align_axis(const ProjectionAxis& a, std::uint64_t alignment) {
  if (ShapeView* v = views.find(a)) {
    v->slice_size = arith::align_up(v->slice_size, alignment);
  } else if (std::uint64_t* t = tiles.find(a)) {
    *t = arith::align_up(*t, alignment);
  } else {
    return fail("axis({}) doesn't exist in {}", disp(a), disp(*this));
  }
  return {};
}

void AxisProjection::compact_views() {
  for (auto& [a, v] : views) v = ShapeView::fresh(v.slice_size);
}

namespace {

template <typename V>
void rename_key(OrderedMap<ProjectionAxis, V>& m, const ProjectionAxis& from,
                const ProjectionAxis& to) {
  std::size_t i = m.position(from);
  if (i < m.size()) m.at_position(i).first = to;
}

void rename_values(OrderedMap<ProjectionAxis, ProjectionAxis>& m, const ProjectionAxis& from,
                   const ProjectionAxis& to) {
  for (auto& [k, v] : m)
    if (v == from) v = to;
}

}  // namespace

Result<void> AxisProjection::replace_axis(const ProjectionAxis& old_axis,
                                          const ProjectionAxis& new_axis) {
  if (!contains(old_axis)) return fail("axis({}) should be in ({})", disp(old_axis), disp(*this));
  if (old_axis == new_axis) return {};
  if (contains(new_axis))
    return fail("new_axis({}) should not be in ({}). want to replace {}", disp(new_axis),
                disp(*this), disp(old_axis));
  if (views.contains(old_axis)) {
    rename_key(views, old_axis, new_axis);
    rename_key(source_of, old_axis, new_axis);
    rename_key(inner_of, old_axis, new_axis);
    rename_values(source_of, old_axis, new_axis);
    rename_values(inner_of, old_axis, new_axis);
  } else {
    rename_key(tiles, old_axis, new_axis);
  }
  return {};
}

Result<void> AxisProjection::remove_axis(const ProjectionAxis& a) {
  if (!contains(a)) return fail("axis({}) should be in ({})", disp(a), disp(*this));
  if (!views.contains(a)) {
    tiles.erase(a);
    return {};
  }
  views.erase(a);
  std::optional<ProjectionAxis> x;
  if (const ProjectionAxis* inner = inner_of.find(a)) x = *inner;
  inner_of.erase(a);
  std::vector<ProjectionAxis> pointing;
  for (const auto& [k, v] : inner_of)
    if (v == a) pointing.push_back(k);
  for (const auto& k : pointing) {
    if (x) {
      inner_of.insert_or_assign(k, *x);
    } else {
      inner_of.erase(k);
    }
  }
  if (const ProjectionAxis* source = source_of.find(a)) {
    std::optional<ProjectionAxis> removed = *source;
    source_of.erase(a);
    return fail("{}", dbg(removed));
  }
  return {};
}

// ---- AxisProjection: consuming operations
// ---------------------------------------------------------

Result<AxisProjection> AxisProjection::tile(AxisProjection p, const ProjectionAxis& a,
                                            std::uint64_t count) {
  if (const std::uint64_t* t = p.tiles.find(a)) {
    if (*t == count) return p;
    return fail("tile axis({}) already exists", disp(a));
  }
  p.tiles.insert_or_assign(a, count);
  return p;
}

Result<AxisProjection> AxisProjection::tile_like(AxisProjection p,
                                                 std::span<const ProjectionAxis> axes,
                                                 const AxisProjection& other) {
  for (const auto& a : axes) {
    auto n = other.size_of(a);
    if (!n) panic_missing();
    p = NPU_TRY(tile(std::move(p), a, *n));
  }
  return p;
}

Result<AxisProjection> AxisProjection::retile(AxisProjection p,
                                              std::span<const ProjectionAxis> axes) {
  for (const auto& a : axes) {
    auto n = p.size_of(a);
    if (!n) panic_missing();
    NPU_TRY(p.remove_axis(a));
    p = NPU_TRY(tile(std::move(p), a, *n));
  }
  return p;
}

Result<AxisProjection> AxisProjection::split(AxisProjection p, const ProjectionAxis& target,
                                             std::uint64_t inner_size) {
  auto [outer, inner] = target.split_children();
  std::string order = to_display(p.axis_order());
  if (!p.contains(target))
    return fail("target_axis({}) should be in projection({})", disp(target), order);
  if (p.contains(outer))
    return fail("outer_axis({}) should not be in projection({})", disp(outer), order);
  if (p.contains(inner))
    return fail("inner_axis({}) should not be in projection({})", disp(inner), order);

  if (const std::uint64_t* t = p.tiles.find(target)) {
    std::uint64_t c = *t;
    if (inner_size == 0) panic("attempt to calculate the remainder with a divisor of zero");
    if (c % inner_size != 0) return fail("target_size({}) % inner_size({}) == 0", c, inner_size);
    p.tiles.erase(target);
    p.tiles.insert_or_assign(outer, c / inner_size);
    p.tiles.insert_or_assign(inner, inner_size);
    return p;
  }

  const auto snapshot = p.inner_of;
  OrderedMap<ProjectionAxis, ShapeView> views;
  p.inner_of.insert_or_assign(outer, inner);
  for (const auto& [a, v0] : p.views) {
    if (!(a == target)) {
      views.insert_or_assign(a, v0);
      continue;
    }
    ShapeView v = v0;
    for (const auto& [k, value] : snapshot)
      if (k == target) p.inner_of.insert_or_assign(inner, value);
    if (inner_size == 0) panic("attempt to calculate the remainder with a divisor of zero");
    std::int64_t signed_inner = narrow<std::int64_t>(inner_size);
    bool aligned =
        v.offset % signed_inner == 0 && v.slice_size % inner_size == 0 && v.size % inner_size == 0;
    if (aligned) {
      for (const auto& [k, value] : snapshot)
        if (value == target) p.inner_of.insert_or_assign(k, outer);
      p.inner_of.erase(target);
      if (const ProjectionAxis* source = p.source_of.find(target)) {
        ProjectionAxis s = *source;
        p.source_of.erase(target);
        p.source_of.insert_or_assign(outer, s);
        p.source_of.insert_or_assign(inner, s);
      }
      ShapeView divided = NPU_TRY(v.divide(inner_size));
      views.insert_or_assign(outer, divided);
      views.insert_or_assign(inner, ShapeView::fresh(inner_size));
    } else {
      p.saved_views.insert_or_assign(target, v);
      p.source_of.insert_or_assign(outer, target);
      p.source_of.insert_or_assign(inner, target);
      if (v.slice_size % inner_size != 0)
        return fail("ShapeView slice size({}) should be aligned with divisor({})", v.slice_size,
                    inner_size);
      views.insert_or_assign(outer, ShapeView::fresh(v.slice_size / inner_size));
      views.insert_or_assign(inner, ShapeView::fresh(inner_size));
    }
  }
  p.views = std::move(views);
  return p;
}

Result<AxisProjection> AxisProjection::split_to_outer(AxisProjection p,
                                                      const ProjectionAxis& target,
                                                      std::uint64_t outer_size) {
  auto d = p.size_of(target);
  if (!d) panic_missing();
  if (checked_rem(*d, outer_size) != 0) return fail("{} % {} == 0", *d, outer_size);
  return split(std::move(p), target, *d / outer_size);
}

Result<AxisProjection> AxisProjection::slide(AxisProjection p, const ProjectionAxis& target,
                                             std::uint64_t pad_begin, std::uint64_t pad_end,
                                             std::uint64_t stride, std::uint64_t dilation,
                                             std::uint64_t kernel) {
  ShapeView* v = p.views.find(target);
  if (v == nullptr) panic_missing();
  std::uint64_t padded = checked_add(checked_add(v->slice_size, pad_begin), pad_end);
  v->offset = checked_sub(v->offset, narrow<std::int64_t>(pad_begin));
  std::uint64_t out = alu::sliding_window_output_size(padded, kernel, stride, dilation);
  v->slice_size = checked_mul(stride, out);
  AxisProjection p1 = NPU_TRY(split(std::move(p), target, stride));
  ProjectionAxis i1 = target.inner_child();
  ShapeView* v1 = p1.views.find(i1);
  if (v1 == nullptr) panic_missing();
  v1->offset = 0;
  v1->slice_size = checked_mul(dilation, kernel);
  AxisProjection p2 = NPU_TRY(split(std::move(p1), i1, dilation));
  ShapeView* v2 = p2.views.find(i1.inner_child());
  if (v2 == nullptr) panic_missing();
  v2->offset = 0;
  v2->slice_size = 1;
  return p2;
}

Result<AxisProjection> AxisProjection::permute_like(const AxisProjection& p, const AxisOrder& order,
                                                    bool trusted) {
  if (!trusted) {
    AxisOrder mine = p.axis_order();
    bool same = mine.len() == order.len();
    for (const auto& a : order.axes) same = same && mine.axes.contains(a);
    if (!same)
      return fail("other axes({}) should be permutation of self's axes({})", disp(order),
                  disp(mine));
  }
  AxisProjection out;
  std::optional<ProjectionAxis> previous;
  for (const auto& a : order.axes) {
    auto n = p.size_of(a);
    if (!n) continue;
    out.views.insert_or_assign(a, ShapeView::fresh(*n));
    if (previous) out.inner_of.insert_or_assign(*previous, a);
    previous = a;
  }
  return out;
}

namespace {

std::string projection_text(const AxisProjection& p,
                            const std::function<std::string(const ProjectionAxis&)>& name) {
  std::vector<std::string> counts, view_texts, tile_names, view_names;
  for (const auto& [a, n] : p.tiles) {
    counts.push_back(std::to_string(n));
    tile_names.push_back(name(a));
  }
  for (const auto& [a, v] : p.views) {
    view_texts.push_back(to_display(v));
    view_names.push_back(name(a));
  }
  return fmt::format("[{{{}}} {}] {{{}}} {}", fmt::join(counts, ", "), fmt::join(view_texts, " x "),
                     fmt::join(tile_names, ", "), fmt::join(view_names, " x "));
}

}  // namespace

std::string AxisProjection::named(const std::map<std::uint64_t, std::string>& names) const {
  return projection_text(*this, [&](const ProjectionAxis& a) { return a.named(names); });
}

void npu_display(std::string& out, const AxisProjection& p) {
  out += projection_text(p, [](const ProjectionAxis& a) { return to_display(a); });
}

}  // namespace npu
