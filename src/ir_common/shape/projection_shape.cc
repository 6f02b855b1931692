#include "ir_common/shape/projection_shape.h"

#include <algorithm>
#include <map>

#include "ir_common/axis/arith.h"
#include "ir_common/shape/buffer_shape.h"
#include "ir_common/shape/strided_shape.h"
#include "ir_common/shape/tagged_shape.h"
#include "utils/core/checked.h"
#include "utils/present/text_table.h"

namespace npu {

bool tag_matches(const AxisTag& logical, const AxisTag& axis) {
  return optional_identifier_eq(logical, axis);
}

namespace {

// The projection and the index inside it of a position counted across the
// three projections; no projection beyond the last axis.
template <typename Shape>
auto locate(Shape& shape, std::uint64_t position)
    -> std::pair<decltype(&shape.tail_shape), std::size_t> {
  for (auto* p : {&shape.partitioning_shape, &shape.in_slice_shape, &shape.tail_shape}) {
    if (position < p->axes.size()) return {p, static_cast<std::size_t>(position)};
    position -= p->axes.size();
  }
  return {nullptr, 0};
}

// The same, stopping beyond the last axis.
std::pair<Projection*, std::size_t> locate_list(ProjectionShape& shape, std::uint64_t position) {
  auto found = locate(shape, position);
  if (found.first == nullptr) panic_out_of_bounds(shape.ndim(), position);
  return found;
}

std::int64_t signed_size(std::uint64_t size) {
  return narrow<std::int64_t>(size);
}

}  // namespace

// ---- conversions -----------------------------------------------------------------------

ProjectionShape ProjectionShape::from_buffer_shape(const BufferShape& buffer) {
  ProjectionShape p;
  std::int64_t stride = 1;
  std::uint64_t tail = 1;
  p.tail_shape.axes.resize(buffer.tail_shape.size());
  for (std::size_t i = buffer.tail_shape.size(); i-- > 0;) {
    const AxisTagSize& e = buffer.tail_shape[i];
    p.tail_shape.axes[i] = AxisDesc(e.size, stride, e.tag);
    stride = checked_mul(stride, signed_size(e.size));
    tail = checked_mul(tail, e.size);
  }
  stride = signed_size(arith::align_up(tail, buffer.tail_shape_alignment));
  p.in_slice_shape.axes.resize(buffer.in_slice_shape.size());
  for (std::size_t i = buffer.in_slice_shape.size(); i-- > 0;) {
    const AxisTagSize& e = buffer.in_slice_shape[i];
    p.in_slice_shape.axes[i] = AxisDesc(e.size, stride, e.tag);
    stride = checked_mul(stride, signed_size(e.size));
  }
  p.partitioning_shape.axes.resize(buffer.partitioning_shape.size());
  for (std::size_t i = buffer.partitioning_shape.size(); i-- > 0;) {
    const AxisTagSize& e = buffer.partitioning_shape[i];
    p.partitioning_shape.axes[i] = AxisDesc(e.size, stride, e.tag);
    stride = checked_mul(stride, signed_size(arith::next_pow2(e.size)));
  }
  p.tail_shape_alignment = buffer.tail_shape_alignment;
  return p;
}

BufferShape ProjectionShape::to_axis_lists() const {
  BufferShape b;
  auto copy = [](const Projection& p, std::vector<AxisTagSize>& out) {
    out.reserve(p.axes.size());
    for (const AxisDesc& d : p.axes) out.emplace_back(d.tag, d.size);
  };
  copy(partitioning_shape, b.partitioning_shape);
  copy(in_slice_shape, b.in_slice_shape);
  copy(tail_shape, b.tail_shape);
  b.tail_shape_alignment = tail_shape_alignment;
  return b;
}

Result<ProjectionShape> ProjectionShape::logical_from_buffer_shape(const BufferShape& buffer) {
  for (const auto* list : buffer.axis_lists())
    for (const AxisTagSize& e : *list)
      if (e.tag.is_none()) return fail("all axis should be labeled");
  auto groups = buffer.axes_by_label();
  std::vector<std::pair<std::string, std::uint64_t>> extents;
  for (const auto& [label, axes] : groups) {
    std::uint64_t expected = 1, extent = 1;
    for (std::size_t i = axes.size(); i-- > 0;) {
      if (axes[i].tag.stride().value_or(1) != expected)
        return fail("not supported shape conversion: {}", disp(buffer));
      expected = checked_mul(expected, axes[i].size);
      extent = checked_mul(extent, axes[i].size);
    }
    extents.emplace_back(label, extent);
  }
  std::stable_sort(extents.begin(), extents.end(), [](const auto& a, const auto& b) {
    return AxisTagLabel(a.first).base_label() < AxisTagLabel(b.first).base_label();
  });
  std::map<std::string, std::uint64_t> counters;
  std::uint64_t running = 1;
  for (const auto& [label, extent] : extents) {
    counters[label] = running;
    running = checked_mul(running, extent);
  }

  ProjectionShape p = from_buffer_shape(buffer);
  std::map<std::string, std::vector<AxisDesc*>> by_base;
  for (Projection* proj : p.projections_mut()) {
    for (AxisDesc& d : proj->axes) {
      if (d.tag.is_none()) return fail("cannot get label");
      by_base[d.tag.label()->base_label().inner].push_back(&d);
    }
  }
  for (auto& [base, axes] : by_base) {
    std::stable_sort(axes.begin(), axes.end(), [](const AxisDesc* a, const AxisDesc* b) {
      return a->tag.stride().value_or(1) < b->tag.stride().value_or(1);
    });
    for (AxisDesc* d : axes) {
      auto it = counters.find(std::string(d->tag.label_text()));
      if (it == counters.end()) {
        d->stride = 0;  // only axes of size 1 carry this label: the address never moves
        continue;
      }
      d->stride = signed_size(it->second);
      it->second = checked_mul(it->second, d->size);
    }
  }
  return p;
}

// ---- access ---------------------------------------------------------------------------

std::size_t ProjectionShape::ndim() const {
  return checked_add(checked_add(partitioning_shape.axes.size(), in_slice_shape.axes.size()),
                     tail_shape.axes.size());
}

const AxisDesc& ProjectionShape::axis_at(AxisIndex position) const {
  const AxisDesc* d = get_axis(position.index());
  if (d == nullptr) panic_out_of_bounds(ndim(), position.index());
  return *d;
}

AxisDesc& ProjectionShape::axis_at_mut(AxisIndex position) {
  auto [p, i] = locate_list(*this, position.index());
  return p->axes[i];
}

const AxisDesc* ProjectionShape::get_axis(std::uint64_t position) const {
  auto [p, i] = locate(*this, position);
  return p ? &p->axes[i] : nullptr;
}

AxisDesc* ProjectionShape::get_axis_mut(std::uint64_t position) {
  auto [p, i] = locate(*this, position);
  return p ? &p->axes[i] : nullptr;
}

std::vector<AxisDesc> ProjectionShape::all_axes() const {
  std::vector<AxisDesc> out;
  out.reserve(ndim());
  for (const Projection* p : projections()) out.insert(out.end(), p->axes.begin(), p->axes.end());
  return out;
}

std::vector<std::uint64_t> ProjectionShape::strides() const {
  std::vector<std::uint64_t> out;
  out.reserve(ndim());
  for (const Projection* p : projections()) {
    for (const AxisDesc& d : p->axes) {
      if (d.stride < 0) panic("Only supports stride >= 0, but got {}", d.stride);
      out.push_back(static_cast<std::uint64_t>(d.stride));
    }
  }
  return out;
}

std::uint64_t ProjectionShape::aligned_volume() const {
  std::uint64_t tail = 1, in_slice = 1, partitions = 1;
  for (const AxisDesc& d : tail_shape.axes) tail = checked_mul(tail, d.size);
  for (const AxisDesc& d : in_slice_shape.axes) in_slice = checked_mul(in_slice, d.size);
  for (const AxisDesc& d : partitioning_shape.axes)
    partitions = checked_mul(partitions, arith::next_pow2(d.size));
  if (tail_shape_alignment != 0) tail = arith::align_up(tail, tail_shape_alignment);
  return checked_mul(checked_mul(in_slice, tail), partitions);
}

std::uint64_t ProjectionShape::aligned_tail_shape_volume() const {
  std::uint64_t v = 1;
  for (const AxisDesc& d : tail_shape.axes) v = checked_mul(v, d.size);
  return arith::align_up(v, tail_shape_alignment);
}

std::uint64_t ProjectionShape::slice_volume() const {
  std::uint64_t v = aligned_tail_shape_volume();
  for (const AxisDesc& d : in_slice_shape.axes) v = checked_mul(v, d.size);
  return v;
}

Result<std::size_t> ProjectionShape::position_of_tag(const AxisTag& tag) const {
  std::size_t position = 0;
  for (const Projection* p : projections()) {
    for (const AxisDesc& d : p->axes) {
      if (d.tag == tag) return position;
      ++position;
    }
  }
  return fail("{} does not exist in {}.", dbg(tag), disp(*this));
}

Result<AxisDesc> ProjectionShape::outer_in_slice_axis() const {
  if (in_slice_shape.axes.empty())
    return fail("in-slice shape should have at least one axis (shape: {})", disp(*this));
  return in_slice_shape.axes.front();
}

Result<AxisDesc> ProjectionShape::axis_by_tag(const AxisTag& tag) const {
  if (!tag.is_label_stride()) panic_missing();
  if (*tag.stride() != 1) return fail("inner axis tag should have stride 1(tag: {})", disp(tag));
  for (const AxisDesc& d : partitioning_shape.axes)
    if (d.tag.is_label_stride() && d.tag.label_text() == tag.label_text()) return d;
  return fail("shape should have outer axis at partitioning position (shape: {})", disp(*this));
}

// ---- edits ----------------------------------------------------------------------------

void ProjectionShape::remove_axis(AxisIndex position) {
  auto [p, i] = locate_list(*this, position.index());
  p->axes.erase(p->axes.begin() + static_cast<std::ptrdiff_t>(i));
}

void ProjectionShape::remove_unit_axes(const TaggedShape& keep) {
  for (Projection* p : projections_mut())
    std::erase_if(p->axes, [&](const AxisDesc& d) {
      return d.size == 1 && !AxisTagSize(d.tag, 1).is_in(keep.entries);
    });
}

void ProjectionShape::remove_unit_axes_by_tag(std::span<const AxisTag> tags) {
  for (Projection* p : projections_mut())
    std::erase_if(p->axes, [&](const AxisDesc& d) {
      return d.size <= 1 && std::find(tags.begin(), tags.end(), d.tag.strip_stride()) == tags.end();
    });
}

void ProjectionShape::slice_axis(std::uint64_t position, std::uint64_t start,
                                 std::uint64_t length) {
  auto [p, i] = locate_list(*this, position);
  AxisDesc& axis = p->axes[i];
  std::uint64_t old_size = axis.size;
  axis.slice(start, checked_add(start, length));
  AxisTag sliced = axis.tag;
  if (!sliced.is_label_stride()) return;
  for (Projection* q : projections_mut()) {
    for (AxisDesc& d : q->axes) {
      if (!d.tag.is_label_stride()) continue;
      if (!d.tag.label()->is_prefix_of(*sliced.label())) continue;
      std::uint64_t stride = *d.tag.stride();
      if (stride <= *sliced.stride()) continue;
      std::get<LabelStrideTag>(d.tag.value).stride = checked_mul(stride / old_size, length);
    }
  }
}

void ProjectionShape::step_axis(std::uint64_t position, std::uint64_t step) {
  auto [p, i] = locate_list(*this, position);
  if (step == 0) panic("attempt to subtract with overflow");
  p->axes[i].step_by(step);
}

void ProjectionShape::split_axis(std::uint64_t position, std::uint64_t inner_size) {
  auto [p, i] = locate_list(*this, position);
  AxisDesc outer = p->axes[i].split_ceil(inner_size).first;
  p->axes.insert(p->axes.begin() + static_cast<std::ptrdiff_t>(i), std::move(outer));
}

void ProjectionShape::sliding_window(std::uint64_t position, std::uint64_t window) {
  auto [p, i] = locate_list(*this, position);
  AxisDesc& axis = p->axes[i];
  if (axis.tag.is_none()) panic_missing();
  AxisTag positions = *axis.tag.with_filter_suffix();
  AxisTag window_tag = *axis.tag.with_w_suffix();
  AxisDesc w = axis.sliding_window(window, std::move(positions), std::move(window_tag));
  p->axes.insert(p->axes.begin() + static_cast<std::ptrdiff_t>(i + 1), std::move(w));
}

Result<void> ProjectionShape::reselect_tail_axis() {
  if (tail_shape.axes.size() >= 2)
    return fail("TODO: tail shape with multiple axes(shape: {})", disp(*this));
  std::optional<AxisDesc> old_tail;
  if (!tail_shape.axes.empty()) {
    old_tail = std::move(tail_shape.axes.front());
    tail_shape.axes.clear();
  }
  std::optional<std::size_t> best;
  std::uint64_t best_waste = 0;
  for (std::size_t i = 0; i < in_slice_shape.axes.size(); ++i) {
    std::uint64_t size = in_slice_shape.axes[i].size;
    std::uint64_t waste = arith::align_up(size, tail_shape_alignment) - size;
    if (!best || waste < best_waste) {
      best = i;
      best_waste = waste;
    }
  }
  if (best) {
    tail_shape.axes.push_back(in_slice_shape.axes[*best]);
    in_slice_shape.axes.erase(in_slice_shape.axes.begin() + static_cast<std::ptrdiff_t>(*best));
  }
  if (old_tail) in_slice_shape.axes.insert(in_slice_shape.axes.begin(), *std::move(old_tail));
  return {};
}

Result<Projection> ProjectionShape::merge_tail() const {
  Projection tail = tail_shape;
  while (tail.axes.size() >= 2)
    if (!tail.merge_adjacent(AxisSelector::last_index(1), AxisSelector::last())) break;
  if (tail.axes.size() != 1) return fail("cannot merge tail_shape into one");
  tail.axes[0].size = arith::align_up(tail.axes[0].size, tail_shape_alignment);
  Projection out;
  out.axes = partitioning_shape.axes;
  out.axes.insert(out.axes.end(), in_slice_shape.axes.begin(), in_slice_shape.axes.end());
  out.axes.push_back(std::move(tail.axes[0]));
  return out;
}

// ---- strides and tags from a logical shape ------------------------------------------------

Result<void> ProjectionShape::restride_from_original(const TensorShape& original) {
  return restride_from_original(TaggedShape::to_strided_shape(original));
}

Result<void> ProjectionShape::restride_from_original(const TaggedShape& original) {
  return restride_from_original(StridedShape::contiguous(original));
}

Result<void> ProjectionShape::restride_from_original(const StridedShape& original) {
  for (const AxisDesc& o : original.axes) {
    for (Projection* p : projections_mut()) {
      for (AxisDesc& d : p->axes) {
        if (!tag_matches(o.tag, d.tag)) continue;
        auto s = d.tag.stride();
        if (!s) return fail("output shape is not in canonical form");
        d.stride = checked_mul(o.stride, narrow<std::int64_t>(*s));
      }
    }
  }
  return {};
}

Result<void> ProjectionShape::split_to_tags(std::span<const AxisTagSize> entries) {
  for (const AxisTagSize& entry : entries) {
    if (!entry.tag.is_label_stride()) return fail("AxisTag should be LabelStride");
    std::uint64_t d = *entry.tag.stride();
    bool present = false;
    for (const Projection* p : projections())
      for (const AxisDesc& a : p->axes) present = present || a.tag == entry.tag;
    if (present) continue;
    for (Projection* p : projections_mut()) {
      for (std::size_t i = 0; i < p->axes.size(); ++i) {
        const AxisDesc& a = p->axes[i];
        if (!a.tag.is_label_stride() || a.tag.label_text() != entry.tag.label_text()) continue;
        std::uint64_t f = *a.tag.stride();
        if (f > d || checked_mul(f, a.size) < checked_mul(d, entry.size)) continue;
        if (checked_rem(d, f) != 0) panic("assertion failed: d % f == 0");
        std::uint64_t h = d / f;
        if (h > 1 && !p->split_axis(i, h)) panic("assertion failed: the axis splits evenly");
        if (entry.size < p->axes[i].size && !p->split_axis(i, entry.size))
          panic("assertion failed: the axis splits evenly");
        break;
      }
    }
  }
  return {};
}

std::vector<AxisTagSize> collect_sorted_axes(const ProjectionShape& shape) {
  struct Item {
    AxisTag tag;
    std::int64_t stride;
    std::uint64_t size;
  };
  std::vector<Item> items;
  for (const Projection* p : shape.projections())
    for (const AxisDesc& d : p->axes) items.push_back({d.tag.strip_stride(), d.stride, d.size});
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (auto c = compare_tags(a.tag, b.tag); c != 0) return c < 0;
    if (a.stride != b.stride) return a.stride < b.stride;
    return a.size < b.size;
  });
  std::vector<std::pair<AxisTagSize, std::int64_t>> groups;
  for (std::size_t i = 0; i < items.size();) {
    std::size_t j = i;
    std::uint64_t size = 1;
    while (j < items.size() && items[j].tag == items[i].tag)
      size = checked_mul(size, items[j++].size);
    groups.emplace_back(AxisTagSize(items[i].tag, size), items[i].stride);
    i = j;
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<AxisTagSize> out;
  out.reserve(groups.size());
  for (auto& g : groups) out.push_back(std::move(g.first));
  return out;
}

void ProjectionShape::retag_strides() {
  for (const AxisTagSize& entry : collect_sorted_axes(*this)) {
    std::vector<AxisDesc*> axes;
    for (Projection* p : projections_mut())
      for (AxisDesc& d : p->axes)
        if (tag_matches(entry.tag, d.tag)) axes.push_back(&d);
    std::stable_sort(axes.begin(), axes.end(),
                     [](const AxisDesc* a, const AxisDesc* b) { return a->stride > b->stride; });
    if (entry.tag.is_none()) panic_missing();
    std::uint64_t f = entry.size;
    for (AxisDesc* d : axes) {
      f = checked_div(f, d->size);
      d->tag = tag_label_stride(*entry.tag.label(), f);
    }
  }
}

Result<std::vector<AxisTagSize>> ProjectionShape::common_original_shape(const ProjectionShape& a,
                                                                        const ProjectionShape& b) {
  auto la = collect_sorted_axes(a), lb = collect_sorted_axes(b);
  if (la.size() != lb.size())
    panic("assertion `left == right` failed\n  left: {}\n right: {}", la.size(), lb.size());
  std::vector<AxisTagSize> out;
  for (std::size_t i = 0; i < la.size(); ++i) {
    if (!(la[i].tag == lb[i].tag)) return fail("invalid axis match");
    out.emplace_back(la[i].tag, std::min(la[i].size, lb[i].size));
  }
  return out;
}

// ---- text ---------------------------------------------------------------------------------

void npu_display(std::string& out, const ProjectionShape& s) {
  out += to_display(s.partitioning_shape);
  out += '\n';
  out += to_display(s.in_slice_shape);
  out += '\n';
  out += to_display(s.tail_shape);
  out += "\ntail_shape_alignment: ";
  out += std::to_string(s.tail_shape_alignment);
}

std::string ProjectionShape::pretty() const {
  utils::TextTable table;
  std::array<Projection, 3> lists{partitioning_shape, in_slice_shape, tail_shape};
  table.add_row(projection_table_row(lists, 0, 3));
  return table.render() + "tail_shape_alignment: " + std::to_string(tail_shape_alignment) + "\n";
}

}  // namespace npu

#include "config/global_config.h"
#include "ir_common/shape/lowered_activation.h"

namespace npu {

Result<ProjectionShape> ProjectionShape::new_checked(std::vector<AxisDesc> partitioning,
                                                     std::vector<AxisDesc> in_slice,
                                                     std::vector<AxisDesc> tail,
                                                     std::uint64_t alignment) {
  ProjectionShape p{
      {std::move(partitioning), 0}, {std::move(in_slice), 0}, {std::move(tail), 0}, alignment};
  if (auto r = p.validate(); !r) return fail(std::move(r).error().context(to_display(p)));
  return p;
}

Result<void> ProjectionShape::validate() const {
  for (const Projection* p : projections())
    if (p->base != 0) return fail("base must be 0");
  std::uint64_t count = 1;
  for (const AxisDesc& d : partitioning_shape.axes)
    count = checked_mul(count, arith::next_pow2(d.size));
  if (count != config::global_config().num_slices) return fail("invalid partitioning shape volume");
  return {};
}

Result<ProjectionShape> ProjectionShape::from_projection(Projection projection,
                                                         std::uint64_t alignment,
                                                         std::size_t tail_ndim) {
  if (projection.base != 0) return fail("base must be 0");
  std::uint64_t slices = config::global_config().num_slices;
  std::uint64_t v = 1;
  std::size_t k = 0;
  while (v != slices) {
    if (k >= projection.axes.size())
      return fail("cannot find partitioning axis: {}", disp(projection));
    v = checked_mul(arith::next_pow2(v), projection.axes[k].size);
    ++k;
  }
  std::size_t n = projection.axes.size();
  if (tail_ndim > n - k)
    panic("assertion failed: tail_ndim <= the axes left after the partitioning axes");
  auto at = [&](std::size_t i) { return projection.axes.begin() + static_cast<std::ptrdiff_t>(i); };
  ProjectionShape p;
  p.partitioning_shape.axes.assign(at(0), at(k));
  p.in_slice_shape.axes.assign(at(k), at(n - tail_ndim));
  p.tail_shape.axes.assign(at(n - tail_ndim), at(n));
  p.tail_shape_alignment = alignment;
  if (auto r = p.validate(); !r) return fail(std::move(r).error().context(to_display(p)));
  return p;
}

Result<ProjectionShape> ProjectionShape::from_tagged(const TaggedShape& tagged,
                                                     std::span<const ProjectionEdit> edits,
                                                     std::uint64_t alignment,
                                                     std::size_t tail_ndim) {
  Projection p = Projection::contiguous(tagged.entries);
  p.apply_edits(edits);
  return from_projection(std::move(p), alignment, tail_ndim);
}

Result<LoweredActivationShape> ProjectionShape::to_lowered_activation() const {
  if (tail_shape.axes.size() != 1) return fail("Tail shape must be 1D");
  std::vector<std::pair<Axis, std::uint64_t>> list;
  for (const Projection* p : projections()) {
    for (const AxisDesc& d : p->axes) {
      if (d.tag.is_none()) return fail("no axis label");
      Axis letter = NPU_TRY(axis_from_str(d.tag.label_text()));
      auto found =
          std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == letter; });
      if (found != list.end()) {
        if (axis_is_outer(found->first)) return fail("no outer of {}", disp(found->first));
        found->first = *axis_outer(found->first);
        list.emplace_back(letter, d.size);
      } else {
        list.emplace_back(letter == Axis::Group ? Axis::GroupOuter : letter, d.size);
      }
    }
  }
  AxisSizeMap map = AxisSizeMap::from_pairs(list);
  std::uint64_t partitions = map.contains(Axis::GroupOuter) ? 4 : 3;
  return LoweredActivationShape::new_checked(std::move(map), partitions);
}

std::vector<AddressPattern> ProjectionShape::address_pattern(
    std::span<const AxisTagSize> originals) const {
  ProjectionShape layout = from_buffer_shape(to_axis_lists());
  std::uint64_t slice = layout.slice_volume();
  std::uint64_t space = config::global_config().size_sram_slice_address_space;
  for (AxisDesc& d : layout.partitioning_shape.axes) {
    std::uint64_t stride = narrow<std::uint64_t>(d.stride);
    if (checked_rem(stride, slice) != 0) panic("assertion failed: stride % slice_volume == 0");
    d.stride = narrow<std::int64_t>(checked_mul(stride / slice, space));
  }
  std::vector<AxisDesc> axes = layout.all_axes();
  std::vector<AddressPattern> out;
  for (const AxisTagSize& original : originals) {
    std::vector<const AxisDesc*> matching;
    for (const AxisDesc& d : axes)
      if (tag_matches(original.tag, d.tag)) matching.push_back(&d);
    std::stable_sort(matching.begin(), matching.end(), [](const AxisDesc* a, const AxisDesc* b) {
      auto sa = a->tag.stride(), sb = b->tag.stride();
      if (!sa || !sb) return !sa && sb;
      return *sa < *sb;
    });
    std::vector<std::pair<std::int64_t, std::uint64_t>> parts;
    std::uint64_t r = original.size;
    for (const AxisDesc* d : matching) {
      if (r <= 1) break;
      std::uint64_t t = std::min(r, d->size);
      if (t == 0) panic("attempt to divide by zero");
      parts.emplace_back(d->stride, t);
      r = arith::div_ceil(r, t);
    }
    AddressPattern pattern;
    std::uint64_t step = 1;
    for (const auto& [stride, t] : parts) {
      pattern.strides.insert(pattern.strides.begin(), stride);
      pattern.steps.insert(pattern.steps.begin(), step);
      step = checked_mul(step, t);
    }
    out.push_back(std::move(pattern));
  }
  return out;
}

bool ProjectionShape::same_layout(const ProjectionShape& a, const ProjectionShape& b,
                                  std::span<const AxisTagSize> originals) {
  return a.address_pattern(originals) == b.address_pattern(originals);
}

}  // namespace npu
