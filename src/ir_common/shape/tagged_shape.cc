#include "ir_common/shape/tagged_shape.h"

#include <algorithm>

#include "ir_common/axis/arith.h"
#include "utils/core/checked.h"
#include "utils/present/text_table.h"

namespace npu {

std::uint64_t TaggedShape::volume() const {
  std::uint64_t v = 1;
  for (const auto& e : entries) v = checked_mul(v, e.size);
  return v;
}

const AxisTagSize* TaggedShape::get(std::size_t position) const {
  return position < entries.size() ? &entries[position] : nullptr;
}

const AxisTagSize* TaggedShape::find_tag(const AxisTag& tag) const {
  for (const auto& e : entries)
    if (e.tag == tag) return &e;
  return nullptr;
}

std::optional<std::size_t> TaggedShape::position(const AxisSelector& selector) const {
  return selector.resolve(entries.size(),
                          [&](std::size_t i) -> const AxisTag& { return entries[i].tag; });
}

Result<void> TaggedShape::remove_tag(const AxisTag& tag) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].tag == tag) {
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
      return {};
    }
  }
  return fail("invalid index");
}

Result<void> TaggedShape::split(std::size_t position, std::uint64_t inner_size) {
  if (position < entries.size()) {
    AxisTagSize inner = entries[position];
    if (auto outer = inner.split(inner_size)) {
      entries[position] = std::move(inner);
      entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(position), *std::move(outer));
      return {};
    }
  }
  return fail("split (axis_index: {}, inner_size: {}) is not valid on shape({})", position,
              inner_size, dbg(*this));
}

Result<void> TaggedShape::split_axis(const AxisSelector& selector, std::uint64_t inner_size) {
  if (auto p = position(selector); p && *p < entries.size()) {
    AxisTagSize inner = entries[*p];
    if (auto outer = inner.split(inner_size)) {
      entries[*p] = std::move(inner);
      entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(*p), *std::move(outer));
      return {};
    }
  }
  return fail("split (axis_index: {}, inner_size: {}) is not valid on shape({})", dbg(selector),
              inner_size, dbg(*this));
}

void TaggedShape::split_ceil(std::size_t position, std::uint64_t inner_size) {
  check_index(position, entries.size());
  AxisTagSize outer = entries[position].split_ceil(inner_size);
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(position), std::move(outer));
}

void TaggedShape::merge_range(std::size_t begin, std::size_t end, const AxisTag& tag) {
  if (!(begin <= end && end <= entries.size()))
    panic("range end index {} out of range for slice of length {}", end, entries.size());
  std::uint64_t size = 1;
  for (std::size_t i = begin; i < end; ++i) size = checked_mul(size, entries[i].size);
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(begin),
                entries.begin() + static_cast<std::ptrdiff_t>(end));
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(begin), AxisTagSize(tag, size));
}

void TaggedShape::merge_run(std::span<const AxisTagSize> pattern, const AxisTag& tag) {
  if (pattern.size() > entries.size()) return;
  for (std::size_t start = 0; start + pattern.size() <= entries.size(); ++start) {
    if (std::equal(pattern.begin(), pattern.end(),
                   entries.begin() + static_cast<std::ptrdiff_t>(start))) {
      merge_range(start, start + pattern.size(), tag);
      return;
    }
  }
}

Result<std::size_t> TaggedShape::split_by_alignment(std::uint64_t alignment) {
  if (!entries.empty() && alignment == 0)
    panic("attempt to calculate the remainder with a divisor of zero");
  std::optional<std::size_t> aligned;
  std::uint64_t product = 1;
  for (std::size_t i = entries.size(); i-- > 0;) {
    product = checked_mul(product, entries[i].size);
    if (product % alignment == 0) {
      aligned = i;
      break;
    }
  }
  if (!aligned) return fail("can't find axis aligned to {}", alignment);
  std::size_t p = *aligned;
  std::uint64_t n = product / alignment;
  std::uint64_t h = entries[p].size;
  if (n == 0 || h % n != 0) return fail("can't perform split_by_alignment");
  if (n == 1) return p;
  NPU_TRY(split(p, h / n));
  return p + 1;
}

TaggedShape TaggedShape::coalesce_untagged() const {
  TaggedShape out;
  for (const auto& e : entries) {
    if (e.tag.is_none() && !out.entries.empty() && out.entries.back().tag.is_none()) {
      out.entries.back().size = checked_mul(out.entries.back().size, e.size);
    } else {
      out.entries.push_back(e);
    }
  }
  return out;
}

void TaggedShape::normalize() {
  std::vector<AxisTagSize> kept;
  for (std::size_t i = entries.size(); i-- > 0;) {
    if (!kept.empty() && AxisTagSize::can_merge(entries[i], kept.back())) {
      kept.back().size = checked_mul(kept.back().size, entries[i].size);
    } else {
      kept.push_back(entries[i]);
    }
  }
  std::reverse(kept.begin(), kept.end());
  entries = std::move(kept);
}

void TaggedShape::sort_by_stride() {
  for (const auto& e : entries)
    if (!e.tag.stride()) panic_missing();
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return *a.tag.stride() > *b.tag.stride(); });
}

void TaggedShape::permute(std::span<const std::uint64_t> positions) {
  std::vector<AxisTagSize> out;
  out.reserve(positions.size());
  for (std::uint64_t p : positions) {
    check_index(static_cast<std::size_t>(p), entries.size());
    out.push_back(entries[p]);
  }
  entries = std::move(out);
}

TaggedShape TaggedShape::with_unit_strides() const {
  TaggedShape out;
  out.entries.reserve(entries.size());
  for (const auto& e : entries) {
    auto tag = e.tag.with_stride(1);
    if (!tag) panic_missing();
    out.entries.emplace_back(*std::move(tag), e.size);
  }
  return out;
}

void TaggedShape::align_axis_size(std::size_t position, std::uint64_t alignment) {
  check_index(position, entries.size());
  entries[position].align_size_to(alignment);
}

Projection TaggedShape::to_contiguous_projection() const {
  return Projection::contiguous(entries);
}

std::string TaggedShape::pretty() const {
  utils::TextTable table;
  std::vector<std::string> tags, sizes;
  for (const auto& e : entries) {
    tags.push_back(to_display(e.tag));
    sizes.push_back(std::to_string(e.size));
  }
  table.add_texts(tags);
  table.add_texts(sizes);
  return table.render();
}

void npu_display(std::string& out, const TaggedShape& s) {
  append_display_list(out, std::span<const AxisTagSize>(s.entries));
}

}  // namespace npu
