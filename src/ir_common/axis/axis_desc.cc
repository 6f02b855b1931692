#include "ir_common/axis/axis_desc.h"

#include <algorithm>
#include <limits>

#include "alu/window.h"
#include "ir_common/axis/arith.h"
#include "utils/core/checked.h"

namespace npu {

namespace {
constexpr std::uint64_t kMaxSigned = std::numeric_limits<std::int64_t>::max();
}  // namespace

// ---- AxisDesc ---------------------------------------------------------------------

std::int64_t AxisDesc::slice(std::uint64_t begin, std::uint64_t end) {
  if (!(begin < size)) panic("assertion failed: begin < self.size()");
  if (!(end != 0 && end <= size)) panic("assertion failed: end != 0 && end <= self.size()");
  std::uint64_t n = checked_sub(end, begin);
  std::int64_t offset = checked_mul(narrow<std::int64_t>(begin), stride);
  size = n;
  return offset;
}

std::int64_t AxisDesc::slice_inclusive(std::uint64_t begin, std::uint64_t end) {
  return slice(begin, checked_add<std::uint64_t>(end, 1));
}

std::optional<AxisDesc> AxisDesc::split_exact(std::uint64_t k) {
  if (size == 0) panic("assertion failed: self.size() != 0");
  if (checked_rem(size, k) != 0 || k > kMaxSigned) return std::nullopt;
  std::int64_t outer_stride = checked_mul(stride, static_cast<std::int64_t>(k));
  auto [outer_tag, inner_tag] = tag.split(k);
  AxisDesc outer(size / k, outer_stride, std::move(outer_tag));
  size = k;
  tag = std::move(inner_tag);
  return outer;
}

std::pair<AxisDesc, std::uint64_t> AxisDesc::split_ceil(std::uint64_t k) {
  if (size == 0) panic("assertion failed: self.size() != 0");
  std::uint64_t m = checked_add(size, checked_sub<std::uint64_t>(k, 1));
  std::int64_t outer_stride = checked_mul(stride, narrow<std::int64_t>(k));
  auto [outer_tag, inner_tag] = tag.split(k);
  AxisDesc outer(m / k, outer_stride, std::move(outer_tag));
  size = k;
  tag = std::move(inner_tag);
  return {std::move(outer), m % k};
}

std::uint64_t AxisDesc::step_by(std::uint64_t a) {
  std::int64_t sa = narrow<std::int64_t>(a);
  std::uint64_t m = checked_add(size, checked_sub<std::uint64_t>(a, 1));
  stride = checked_mul(stride, sa);
  size = m / a;
  return m % a;
}

AxisDesc AxisDesc::sliding_window(std::uint64_t k, AxisTag positions_tag, AxisTag window_tag) {
  std::uint64_t positions = checked_add<std::uint64_t>(checked_sub(size, k), 1);
  size = positions;
  tag = std::move(positions_tag);
  return AxisDesc(k, stride, std::move(window_tag));
}

bool AxisDesc::merge_window(const AxisDesc& window) {
  if (tag.is_none() || !tag.is_window_pair(window.tag) || stride != window.stride) return false;
  size = alu::sliding_window_input_size(size, window.size, 1, 1).first;
  tag = tag.merged(window.tag);
  return true;
}

std::pair<bool, std::uint64_t> AxisDesc::can_merge(const AxisDesc& outer, const AxisDesc& inner) {
  bool tags = false;
  if (outer.tag.is_none() && inner.tag.is_none()) {
    tags = true;
  } else if (outer.tag.is_label() && inner.tag.is_label()) {
    std::string_view a = outer.tag.label_text(), b = inner.tag.label_text();
    tags = a.find('+') == std::string_view::npos && b.find('+') == std::string_view::npos &&
           outer.tag.label()->base_label() == inner.tag.label()->base_label();
  } else if (outer.tag.is_label_stride() && inner.tag.is_label_stride()) {
    tags = outer.tag.label_text() == inner.tag.label_text();
  }
  if (!tags || inner.size > kMaxSigned) return {false, 0};
  if (outer.stride != checked_mul(inner.stride, static_cast<std::int64_t>(inner.size)))
    return {false, 0};
  std::uint64_t merged =
      checked_add(checked_mul(checked_sub<std::uint64_t>(outer.size, 1), inner.size), inner.size);
  return {merged < 0x10000, merged};
}

bool AxisDesc::merge_inner(const AxisDesc& outer) {
  auto [ok, merged] = can_merge(outer, *this);
  if (!ok) return false;
  size = merged;
  tag = outer.tag.merged(tag);
  return true;
}

void AxisDesc::align_size_to(std::uint64_t a) {
  // A size of 0 has no last element to round from; a zero `a` stops in the
  // division.
  if (size == 0) panic("attempt to subtract with overflow");
  size = checked_mul(arith::div_ceil(size, a), a);
}

void AxisDesc::grow(std::uint64_t n) {
  size = checked_add(size, n);
}

void AxisDesc::expand_to_unit_stride() {
  if (stride == 0 || stride == std::numeric_limits<std::int64_t>::min())
    panic("assertion failed: self.stride != 0 && self.stride != i64::MIN");
  std::uint64_t magnitude = static_cast<std::uint64_t>(stride < 0 ? -stride : stride);
  size = alu::dilated_kernel_size(size, magnitude);
  stride = stride < 0 ? -1 : 1;
}

std::int64_t AxisDesc::broadcast_element(std::uint64_t e, std::uint64_t c) {
  if (!(e < size)) panic("assertion failed: elem_index < self.size()");
  std::int64_t offset = slice(e, e + 1);
  size = c;
  stride = 0;
  return offset;
}

std::optional<AxisDesc> AxisDesc::common_sub_axis(AxisDesc x, const AxisDesc& y) {
  if (x.stride < 0 || y.stride < 0) panic("assertion failed: stride >= 0");
  auto ys = static_cast<std::uint64_t>(y.stride), xs = static_cast<std::uint64_t>(x.stride);
  std::uint64_t g = arith::gcd(checked_mul(ys, y.size), checked_mul(x.size, xs));
  std::uint64_t l = arith::lcm(ys, xs);
  if (checked_rem(g, l) != 0) return std::nullopt;
  std::uint64_t e = g / l;
  std::uint64_t step = checked_div(l, xs);
  x.stride = narrow<std::int64_t>(l);
  x.size = arith::div_ceil(x.size, step);
  if (!x.split_exact(e)) return std::nullopt;
  return x;
}

std::optional<std::pair<AxisDesc, AxisDesc>> AxisDesc::split_by_span(const AxisDesc& a,
                                                                     const AxisDesc& b) {
  if (!label_eq(a.tag, b.tag) || a.size > kMaxSigned || b.size > kMaxSigned) return std::nullopt;
  if (checked_rem(b.stride, a.stride) != 0) return std::nullopt;
  std::int64_t e = checked_div(b.stride, a.stride);
  if (e < 0) return std::nullopt;
  std::int64_t f = checked_mul(static_cast<std::int64_t>(b.size), b.stride);
  std::int64_t g = checked_mul(static_cast<std::int64_t>(a.size), a.stride);
  if (checked_rem(g, f) != 0) return std::nullopt;
  std::int64_t q = g / f;
  if (q < 0) return std::nullopt;
  return std::pair{AxisDesc(static_cast<std::uint64_t>(q), f, a.tag),
                   AxisDesc(static_cast<std::uint64_t>(e), a.stride, a.tag)};
}

void npu_display(std::string& out, const AxisDesc& d) {
  write_display(out, d.tag);
  out += '=';
  out += std::to_string(d.size);
  out += ':';
  out += std::to_string(d.stride);
}

void add_axis_desc_rows(utils::TextTable& table, std::span<const AxisDesc> axes) {
  std::vector<std::string> tags, sizes, strides;
  for (const AxisDesc& d : axes) {
    tags.push_back(to_display(d.tag));
    sizes.push_back(std::to_string(d.size));
    strides.push_back(std::to_string(d.stride));
  }
  table.add_texts(tags);
  table.add_texts(sizes);
  table.add_texts(strides);
}

std::string axis_desc_table(std::span<const AxisDesc> axes) {
  utils::TextTable table;
  add_axis_desc_rows(table, axes);
  return table.render();
}

const AxisDesc& find_axis_desc_by_axis(std::span<const AxisDesc> axes, Axis a) {
  for (const AxisDesc& d : axes)
    if (d.tag.label_text() == axis_text(a)) return d;
  panic_missing();
}

// ---- AxisTagSize ------------------------------------------------------------------

std::optional<AxisTagSize> AxisTagSize::split(std::uint64_t factor) {
  auto [outer_tag, inner_tag] = tag.split(factor);
  if (checked_rem(size, factor) != 0) return std::nullopt;
  AxisTagSize outer(std::move(outer_tag), size / factor);
  tag = std::move(inner_tag);
  size = factor;
  return outer;
}

AxisTagSize AxisTagSize::split_ceil(std::uint64_t factor) {
  auto [outer_tag, inner_tag] = tag.split(factor);
  AxisTagSize outer(std::move(outer_tag), arith::div_ceil(size, factor));
  tag = std::move(inner_tag);
  size = factor;
  return outer;
}

void AxisTagSize::align_size_to(std::uint64_t alignment) {
  if (size == 0) panic("attempt to subtract with overflow");
  size = arith::align_up(size, alignment);
}

void AxisTagSize::dilate(std::uint64_t factor) {
  if (size == 0) panic("attempt to subtract with overflow");
  size = alu::dilated_kernel_size(size, factor);
}

AxisTagSize AxisTagSize::merge(const AxisTagSize& outer, const AxisTagSize& inner) {
  AxisTag tag = tag_none();
  if (outer.tag.is_label_stride() && inner.tag.is_label_stride()) {
    std::uint64_t is = *inner.tag.stride();
    if (outer.tag.label_text() == inner.tag.label_text() &&
        *outer.tag.stride() == checked_mul(is, inner.size))
      tag = tag_label_stride(*inner.tag.label(), is);
  } else if (outer.tag.is_label() && inner.tag.is_label()) {
    tag =
        tag_label(std::string(outer.tag.label_text()) + "+" + std::string(inner.tag.label_text()));
  }
  return AxisTagSize(std::move(tag), checked_mul(outer.size, inner.size));
}

bool AxisTagSize::can_merge(const AxisTagSize& outer, const AxisTagSize& inner) {
  if (outer.tag.is_none() && inner.tag.is_none()) return true;
  if (outer.tag.is_none() || inner.tag.is_none()) return false;
  if (outer.tag.label_text() != inner.tag.label_text()) return false;
  if (outer.tag.is_label_stride() && inner.tag.is_label_stride())
    return checked_mul(*inner.tag.stride(), inner.size) == *outer.tag.stride();
  return outer.tag.is_label() && inner.tag.is_label();
}

bool AxisTagSize::overlaps(const AxisTagSize& other) const {
  if (!tag.is_label_stride() || !other.tag.is_label_stride() ||
      tag.label_text() != other.tag.label_text())
    return false;
  std::uint64_t sa = *tag.stride(), sb = *other.tag.stride();
  if (sa <= sb && sb < checked_mul(sa, size)) return true;
  if (sb <= sa && sa < checked_mul(sb, other.size)) return true;
  return false;
}

bool AxisTagSize::is_in(std::span<const AxisTagSize> list) const {
  return std::find(list.begin(), list.end(), *this) != list.end();
}

std::optional<AxisDesc> AxisTagSize::to_axis_desc() const {
  auto s = tag.stride();
  if (!s || *s > kMaxSigned) return std::nullopt;
  return AxisDesc(size, static_cast<std::int64_t>(*s), tag_label(*tag.label()));
}

std::optional<AxisDesc> AxisTagSize::to_axis_desc_keep_tag() const {
  auto s = tag.stride();
  if (!s) return std::nullopt;
  return AxisDesc(size, static_cast<std::int64_t>(*s), tag);
}

std::optional<AxisTagSize> AxisTagSize::from_axis_desc(const AxisDesc& d) {
  if (d.stride < 0 || d.tag.is_label_stride()) return std::nullopt;
  if (d.tag.is_none()) return AxisTagSize(tag_none(), d.size);
  return AxisTagSize(tag_label_stride(*d.tag.label(), static_cast<std::uint64_t>(d.stride)),
                     d.size);
}

AxisTagSize AxisTagSize::window_merge(const AxisTagSize& a, const AxisTagSize& b) {
  AxisTag tag = tag_none();
  if (a.tag.is_label_stride() && b.tag.is_label_stride() && a.tag.stride() == b.tag.stride() &&
      a.tag.label()->is_window_pair(*b.tag.label())) {
    tag = tag_label_stride(std::string(a.tag.label_text()) + "+" + std::string(b.tag.label_text()),
                           *a.tag.stride());
  } else if (a.tag.is_label() && b.tag.is_label() &&
             a.tag.label()->is_window_pair(*b.tag.label())) {
    tag = tag_label(std::string(a.tag.label_text()) + "+" + std::string(b.tag.label_text()));
  }
  return AxisTagSize(std::move(tag), alu::sliding_window_input_size(a.size, b.size, 1, 1).first);
}

std::optional<std::vector<AxisTagSize>> AxisTagSize::split_by_span(const AxisTagSize& a,
                                                                   const AxisTagSize& b) {
  auto da = a.to_axis_desc(), db = b.to_axis_desc();
  if (!da || !db) return std::nullopt;
  auto parts = AxisDesc::split_by_span(*da, *db);
  if (!parts) return std::nullopt;
  auto outer = from_axis_desc(parts->first), inner = from_axis_desc(parts->second);
  if (!outer || !inner) return std::nullopt;
  return std::vector<AxisTagSize>{*std::move(outer), *std::move(inner)};
}

void npu_display(std::string& out, const AxisTagSize& e) {
  write_display(out, e.tag);
  out += '=';
  out += std::to_string(e.size);
}

void npu_display(std::string& out, const AxisTagSizeStride& e) {
  write_display(out, e.tag);
  out += fmt::format("=(size: {}, stride: {})", e.size, e.stride);
}

}  // namespace npu

#include "config/global_config.h"

namespace npu {

bool AxisDesc::stride_is_sram_aligned() const {
  std::int64_t width = config::global_config().sram_access_width;
  return checked_rem(stride, width) == 0;
}

}  // namespace npu
