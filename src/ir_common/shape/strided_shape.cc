#include "ir_common/shape/strided_shape.h"

#include <exception>

#include "ir_common/shape/labeled_shape.h"
#include "ir_common/shape/tagged_shape.h"
#include "utils/core/checked.h"
#include "utils/core/stored.h"
#include "utils/present/text_table.h"

namespace npu {

std::uint64_t ArrayLayout::extent() const {
  if (strides.empty()) {
    std::uint64_t p = 1;
    for (std::uint64_t s : sizes) p = checked_mul(p, s);
    return p;
  }
  if (strides.size() != sizes.size())
    panic("assertion `left == right` failed\n  left: {}\n right: {}", strides.size(), sizes.size());
  std::uint64_t e = 1;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (sizes[i] == 0) return 0;
    e = checked_add(e, checked_mul(sizes[i] - 1, strides[i]));
  }
  return e;
}

// ---- construction -----------------------------------------------------------------

Result<StridedShape> StridedShape::new_checked(std::vector<AxisDesc> axes, std::uint64_t offset) {
  for (const AxisDesc& d : axes)
    if (d.stride < 0) return fail("Negative strides are not supported.");
  return StridedShape{std::move(axes), offset};
}

StridedShape StridedShape::contiguous_entries(std::span<const AxisTagSize> entries) {
  std::vector<AxisDesc> axes(entries.size());
  std::int64_t stride = 1;
  for (std::size_t i = entries.size(); i-- > 0;) {
    axes[i] = AxisDesc(entries[i].size, stride, entries[i].tag);
    stride = checked_mul(stride, narrow<std::int64_t>(entries[i].size));
  }
  return unwrap(new_checked(std::move(axes), 0));
}

namespace {

std::vector<AxisTagSize> tagged_axes(const LabeledShape& s) {
  std::vector<AxisTagSize> out;
  out.reserve(s.axis_size_map.len());
  for (const auto& [a, size] : s.axis_size_map) out.emplace_back(tag_of(a), size);
  return out;
}

std::vector<AxisTagSize> tagged_axes(const UnlabeledShape& s) {
  std::vector<AxisTagSize> out;
  out.reserve(s.sizes.size());
  for (std::size_t i = 0; i < s.sizes.size(); ++i)
    out.emplace_back(tag_label_stride(AxisTagLabel::from_number(i), 1), s.sizes[i]);
  return out;
}

}  // namespace

StridedShape StridedShape::contiguous(const LabeledShape& shape) {
  return contiguous_entries(tagged_axes(shape));
}
StridedShape StridedShape::contiguous(const UnlabeledShape& shape) {
  return contiguous_entries(tagged_axes(shape));
}
StridedShape StridedShape::contiguous(const TaggedShape& shape) {
  return contiguous_entries(shape.entries);
}

StridedShape StridedShape::from_axis_slices(std::span<const AxisSliceSpec> slices) {
  std::vector<AxisDesc> axes;
  axes.reserve(slices.size());
  std::uint64_t offset = 0;
  for (const AxisSliceSpec& s : slices) {
    offset = checked_add(offset, checked_mul(s.start, s.stride));
    axes.emplace_back(s.length, narrow<std::int64_t>(s.stride), s.tag);
  }
  return unwrap(new_checked(std::move(axes), offset));
}

StridedShape StridedShape::from_projection(const Projection& p) {
  return StridedShape{p.axes, narrow<std::uint64_t>(p.base)};
}

// ---- views ---------------------------------------------------------------------------

StridedView::StridedView(StridedShape& shape)
    : shape_(shape),
      projection_{shape.axes, narrow<std::int64_t>(shape.offset)},
      uncaught_(std::uncaught_exceptions()) {}

StridedView::~StridedView() noexcept(false) {
  shape_.axes = projection_.axes;
  if (projection_.base >= 0) {
    shape_.offset = static_cast<std::uint64_t>(projection_.base);
  } else if (std::uncaught_exceptions() == uncaught_) {
    narrow<std::uint64_t>(projection_.base);
  }
}

// ---- edits -----------------------------------------------------------------------------

Result<void> StridedShape::slice(std::span<const AxisSlice> slices) {
  StridedView view(*this);
  Projection& p = view.projection();
  for (const AxisSlice& s : slices) {
    if (s.step != 1) return fail("step != 1 is not supported, use stride()");
    std::uint64_t end = checked_add(s.start, s.length);
    check_index(s.axis.index(), p.axes.size());
    p.base = checked_add(p.base, p.axes[s.axis.index()].slice(s.start, end));
  }
  return {};
}

void StridedShape::slice_to_lengths(std::size_t first, std::span<const std::uint64_t> lengths) {
  StridedView view(*this);
  Projection& p = view.projection();
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    std::size_t axis = checked_add(first, i);
    check_index(axis, p.axes.size());
    p.base = checked_add(p.base, p.axes[axis].slice(0, lengths[i]));
  }
}

void StridedShape::step_axis(const AxisTag& tag, std::uint64_t step) {
  StridedView view(*this);
  view.projection().step_axis_by_tag(tag, step);
}

void StridedShape::push_broadcast_axis(std::uint64_t size, AxisTag tag) {
  StridedView view(*this);
  view.projection().insert_axis(AxisSelector::after_last(), std::move(tag), size);
}

void StridedShape::sliding_window(std::size_t axis, std::uint64_t window) {
  StridedView view(*this);
  view.projection().sliding_window(axis, window);
}

void StridedShape::permute(std::span<const std::uint64_t> permutation) {
  std::vector<AxisDesc> out;
  out.reserve(permutation.size());
  for (std::uint64_t p : permutation) {
    check_index(p, axes.size());
    out.push_back(axes[p]);
  }
  axes = std::move(out);
}

std::uint64_t StridedShape::memory_span() const {
  std::uint64_t span = offset;
  for (const AxisDesc& d : axes) {
    if (d.size == 0) return 0;
    span = checked_add(span, checked_mul(d.size - 1, narrow<std::uint64_t>(d.stride)));
  }
  return checked_add<std::uint64_t>(span, 1);
}

ArrayLayout StridedShape::memory_view() const {
  ArrayLayout v;
  v.offset = offset;
  v.sizes.reserve(axes.size());
  v.strides.reserve(axes.size());
  for (const AxisDesc& d : axes) {
    if (d.stride < 0) panic("Only supports stride >= 0, but got {}", d.stride);
    v.sizes.push_back(d.size);
    v.strides.push_back(static_cast<std::uint64_t>(d.stride));
  }
  return v;
}

std::string StridedShape::pretty() const {
  if (axes.empty()) return {};
  utils::TextTable table;
  add_axis_desc_rows(table, axes);
  table.add_row(
      std::vector<utils::TextTable::Cell>{{"offset: " + std::to_string(offset), axes.size()}});
  return table.render();
}

void npu_display(std::string& out, const StridedShape& s) {
  out += '[';
  for (std::size_t i = 0; i < s.axes.size(); ++i) {
    if (i != 0) out += ", ";
    write_display(out, AxisTagSizeStride{s.axes[i].tag, s.axes[i].size, s.axes[i].stride});
  }
  out += "]\noffset: ";
  out += std::to_string(s.offset);
}

std::uint64_t npu_stored_size(const StridedShape& s) {
  std::uint64_t n = 8;
  for (const AxisDesc& a : s.axes) {
    n = checked_add(n, checked_add<std::uint64_t>(stored::stored_size(a.tag), 16));
  }
  return checked_add<std::uint64_t>(n, 8);
}

void npu_stored_write(stored::Writer& w, const StridedShape& s) {
  w.u64(s.axes.size());
  for (const AxisDesc& a : s.axes) {
    stored::write(w, a.tag);
    w.u64(a.size);
    w.scalar(a.stride);
  }
  w.u64(s.offset);
}

void npu_stored_read(stored::Reader& r, StridedShape& s) {
  std::uint64_t count = r.u64();
  s.axes.clear();
  s.axes.reserve(stored::detail::reservation<AxisDesc>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    AxisTagSizeStride axis;
    stored::read(r, axis);
    s.axes.emplace_back(axis.size, axis.stride, std::move(axis.tag));
  }
  s.offset = r.u64();
}

}  // namespace npu
