#include "ir_common/access/projection.h"

#include <algorithm>
#include <limits>

#include "config/global_config.h"
#include "ir_common/axis/arith.h"
#include "utils/core/checked.h"

namespace npu {

// ---- construction ------------------------------------------------------------------

Projection Projection::contiguous(std::span<const AxisTagSize> entries) {
  Projection p;
  p.axes.resize(entries.size());
  std::int64_t stride = 1;
  for (std::size_t i = entries.size(); i-- > 0;) {
    p.axes[i] = AxisDesc(entries[i].size, stride, entries[i].tag);
    stride = checked_mul(stride, narrow<std::int64_t>(entries[i].size));
  }
  return p;
}

// ---- offsets ---------------------------------------------------------------------

ProjectionOffsets Projection::offsets() const {
  ProjectionOffsets o;
  o.sizes_.reserve(axes.size());
  o.strides_.reserve(axes.size());
  for (const AxisDesc& d : axes) {
    if (d.size == 0) o.empty_ = true;
    o.sizes_.push_back(d.size);
    o.strides_.push_back(d.stride);
  }
  o.base_ = base;
  return o;
}

ProjectionOffsets::iterator ProjectionOffsets::begin() const {
  iterator it;
  if (empty_) return it;
  it.owner_ = this;
  it.index_.assign(sizes_.size(), 0);
  it.offset_ = base_;
  it.done_ = false;
  return it;
}

ProjectionOffsets::iterator& ProjectionOffsets::iterator::operator++() {
  const auto& sizes = owner_->sizes_;
  const auto& strides = owner_->strides_;
  std::size_t n = sizes.size();
  if (n == 0) {
    done_ = true;
    return *this;
  }
  std::size_t k = n - 1;
  if (++index_[k] < sizes[k]) {  // the common step: the innermost axis moves on
    offset_ = checked_add(offset_, strides[k]);
    return *this;
  }
  while (true) {
    index_[k] = 0;
    if (k == 0) {
      done_ = true;
      return *this;
    }
    --k;
    if (++index_[k] < sizes[k]) break;
  }
  std::int64_t offset = owner_->base_;
  for (std::size_t i = 0; i < n; ++i)
    offset = checked_add(offset, checked_mul(static_cast<std::int64_t>(index_[i]), strides[i]));
  offset_ = offset;
  return *this;
}

std::vector<std::int64_t> ProjectionOffsets::to_vector() const {
  std::vector<std::int64_t> out;
  for (std::int64_t o : *this) out.push_back(o);
  return out;
}

std::vector<std::int64_t> Projection::indirect_offsets(
    const AxisTag& tag, std::span<const std::uint16_t> indices) const {
  auto position = position_of_tag_from(tag, 0);
  if (!position) panic_missing();
  Projection walk = *this;
  AxisDesc& axis = walk.axes[*position];
  std::int64_t stride = axis.stride;
  axis.size = indices.size();
  axis.stride = 0;
  // Walk with the indirect axis as a counter and add the listed index there.
  std::vector<std::int64_t> out;
  std::size_t inner = 1;
  for (std::size_t i = *position + 1; i < walk.axes.size(); ++i)
    inner = checked_mul<std::size_t>(inner, walk.axes[i].size);
  std::size_t n = 0;
  for (std::int64_t o : walk.offsets()) {
    std::size_t k = inner == 0 ? 0 : (n / inner) % std::max<std::size_t>(indices.size(), 1);
    out.push_back(checked_add(o, checked_mul(static_cast<std::int64_t>(indices[k]), stride)));
    ++n;
  }
  return out;
}

Result<void> Projection::write_elements(std::span<const std::uint8_t> bytes,
                                        std::span<std::uint8_t> dest) const {
  std::size_t i = 0;
  for (std::int64_t o : offsets()) {
    if (i >= bytes.size()) panic("assertion `left == right` failed: bytes and offsets differ");
    if (o < 0) return fail("out of range integral type conversion attempted");
    if (static_cast<std::uint64_t>(o) >= dest.size()) return fail("invalid write position");
    dest[static_cast<std::size_t>(o)] = bytes[i++];
  }
  if (i != bytes.size()) panic("assertion `left == right` failed: bytes and offsets differ");
  return {};
}

// ---- addressing --------------------------------------------------------------------

std::optional<std::size_t> Projection::position(const AxisSelector& selector) const {
  return selector.resolve(axes.size(),
                          [&](std::size_t i) -> const AxisTag& { return axes[i].tag; });
}

std::optional<std::size_t> Projection::position_of_tag_from(const AxisTag& tag,
                                                            std::size_t start) const {
  for (std::size_t i = start; i < axes.size(); ++i)
    if (axes[i].tag == tag) return i;
  return std::nullopt;
}

bool Projection::has_tag(const AxisTag& tag) const {
  return axis_with_tag(tag) != nullptr;
}

const AxisDesc* Projection::axis_with_tag(const AxisTag& tag) const {
  for (const AxisDesc& d : axes)
    if (d.tag == tag) return &d;
  return nullptr;
}

std::size_t Projection::contiguous_inner_start() const {
  std::uint64_t size = 1;
  std::int64_t stride = 1;
  std::size_t start = axes.size();
  for (std::size_t i = axes.size(); i-- > 0;) {
    std::int64_t expected = checked_mul(static_cast<std::int64_t>(size), stride);
    if (axes[i].stride != expected) break;
    start = i;
    size = axes[i].size;
    stride = axes[i].stride;
  }
  return start;
}

// ---- single axes ---------------------------------------------------------------------

Projection& Projection::slice_axis(const AxisSelector& axis, std::uint64_t begin,
                                   std::uint64_t end) {
  auto p = position(axis);
  if (!p || *p >= axes.size()) panic_missing();
  std::int64_t offset = axes[*p].slice(begin, end);
  base = checked_add(base, offset);
  return *this;
}

void Projection::step_axis(std::size_t position, std::uint64_t step) {
  check_index(position, axes.size());
  if (step == 0) panic("attempt to subtract with overflow");
  axes[position].step_by(step);
}

void Projection::step_axis_by_tag(const AxisTag& tag, std::uint64_t step) {
  auto p = position_of_tag_from(tag, 0);
  if (!p) panic_missing();
  step_axis(*p, step);
}

bool Projection::split_axis(const AxisSelector& axis, std::uint64_t k) {
  auto p = position(axis);
  if (!p || *p >= axes.size() || axes[*p].size == 0 || k == 0) return false;
  AxisDesc inner = axes[*p];
  auto outer = inner.split_exact(k);
  if (!outer) return false;
  axes[*p] = std::move(inner);
  axes.insert(axes.begin() + static_cast<std::ptrdiff_t>(*p), *std::move(outer));
  return true;
}

std::optional<std::pair<AxisDesc, AxisDesc>> Projection::split_by_label(std::string_view label,
                                                                        std::uint64_t k) {
  for (std::size_t i = 0; i < axes.size(); ++i) {
    if (axes[i].tag.is_none() || axes[i].tag.label_text() != label) continue;
    if (!split_axis(i, k)) return std::nullopt;
    return std::pair{axes[i], axes[i + 1]};
  }
  return std::nullopt;
}

std::optional<std::pair<AxisDesc, AxisDesc>> Projection::split_by_letter(Axis letter,
                                                                         std::uint64_t k) {
  return split_by_label(axis_text(letter), k);
}

bool Projection::merge_adjacent(const AxisSelector& outer, const AxisSelector& inner) {
  auto o = position(outer), i = position(inner);
  if (!o || !i || *o >= axes.size() || *i >= axes.size() || *o == *i) return false;
  AxisDesc merged = axes[*i];
  if (!merged.merge_inner(axes[*o])) return false;
  axes[*i] = std::move(merged);
  axes.erase(axes.begin() + static_cast<std::ptrdiff_t>(*o));
  return true;
}

void Projection::sliding_window(const AxisSelector& axis, std::uint64_t k) {
  auto p = position(axis);
  if (!p || *p >= axes.size()) panic_missing();
  AxisDesc& d = axes[*p];
  AxisTag positions = d.tag.with_filter_suffix().value_or(tag_none());
  AxisTag window = d.tag.with_w_suffix().value_or(tag_none());
  AxisDesc w = d.sliding_window(k, std::move(positions), std::move(window));
  axes.insert(axes.begin() + static_cast<std::ptrdiff_t>(*p + 1), std::move(w));
}

void Projection::insert_axis(const AxisSelector& at, AxisTag tag, std::uint64_t size) {
  std::size_t p = position(at).value_or(axes.size());
  axes.insert(axes.begin() + static_cast<std::ptrdiff_t>(p), AxisDesc(size, 0, std::move(tag)));
}

void Projection::swap_axes(std::size_t i, std::size_t j) {
  check_index(i, axes.size());
  check_index(j, axes.size());
  std::swap(axes[i], axes[j]);
}

void Projection::align_axis(std::size_t position, std::uint64_t n) {
  check_index(position, axes.size());
  axes[position].size = arith::align_up(axes[position].size, n);
}

std::optional<AxisDesc> Projection::remove_axis_by_label(std::string_view label) {
  for (std::size_t i = 0; i < axes.size(); ++i) {
    if (axes[i].tag.is_none() || axes[i].tag.label_text() != label) continue;
    AxisDesc d = std::move(axes[i]);
    axes.erase(axes.begin() + static_cast<std::ptrdiff_t>(i));
    return d;
  }
  return std::nullopt;
}

void Projection::remove_inner_volume(std::uint64_t r) {
  if (r < 2) return;
  std::uint64_t removed = 1;
  while (removed < r) {
    if (axes.empty()) panic_missing();
    removed = checked_mul(removed, axes.back().size);
    axes.pop_back();
  }
  if (removed != r) panic("assertion `left == right` failed\n  left: {}\n right: {}", removed, r);
}

bool Projection::keep_innermost(std::uint64_t n) {
  std::uint64_t r = n;
  std::size_t i = axes.size();
  while (i > 0) {
    AxisDesc& d = axes[i - 1];
    if (d.size < r) {
      if (checked_rem(r, d.size) != 0) {
        axes.erase(axes.begin() + static_cast<std::ptrdiff_t>(i - 1), axes.end());
        return false;
      }
      r /= d.size;
      --i;
      continue;
    }
    d.slice(0, r);
    --i;
    break;
  }
  axes.erase(axes.begin(), axes.begin() + static_cast<std::ptrdiff_t>(i));
  base = 0;
  return true;
}

// ---- reordering -----------------------------------------------------------------------

Result<void> Projection::permute(std::span<const AxisTag> tags) {
  if (tags.size() != axes.size())
    return fail("the length of permutation should be {}.", axes.size());
  std::vector<std::uint64_t> order;
  std::vector<bool> used(axes.size(), false);
  for (const AxisTag& t : tags) {
    std::size_t i = 0;
    while (i < axes.size() && (used[i] || !(axes[i].tag == t))) ++i;
    if (i == axes.size()) return fail("invalid permutation");
    used[i] = true;
    order.push_back(i);
  }
  return permute_positions(order);
}

Result<void> Projection::permute_positions(std::span<const std::uint64_t> order) {
  if (order.size() != axes.size())
    return fail("the length of permutation should be {}.", axes.size());
  if (!arith::is_permutation(order)) return fail("invalid permutation");
  std::vector<AxisDesc> out;
  out.reserve(axes.size());
  for (std::uint64_t i : order) out.push_back(axes[i]);
  axes = std::move(out);
  return {};
}

void Projection::apply_edits(std::span<const ProjectionEdit> edits) {
  for (const ProjectionEdit& e : edits) {
    if (const auto* pad = std::get_if<PadEdit>(&e.value)) {
      check_index(pad->axis, axes.size());
      axes[pad->axis].grow(pad->amount);
    } else if (const auto* split = std::get_if<SplitEdit>(&e.value)) {
      split_axis(split->axis, split->inner_size);
    } else {
      unwrap(permute_positions(std::get<PermuteEdit>(e.value).order));
    }
  }
}

// ---- merging and tags --------------------------------------------------------------------

void Projection::merge_range(std::size_t begin, std::size_t end, bool merge) {
  if (!(begin <= end && end <= axes.size()))
    panic("range end index {} out of range for slice of length {}", end, axes.size());
  std::vector<AxisDesc> kept;
  for (std::size_t i = begin; i < end; ++i) {
    const AxisDesc& d = axes[i];
    if (d.size == 1) continue;
    if (merge && !kept.empty() && d.size != 0 && kept.back().size != 0) {
      AxisDesc& last = kept.back();
      auto product = try_mul(last.size, d.size);
      auto step = try_mul(static_cast<std::int64_t>(d.size), d.stride);
      if (last.tag == d.tag && step && last.stride == *step && product && *product < 0x10000) {
        last.size = *product;
        last.stride = d.stride;
        continue;
      }
    }
    kept.push_back(d);
  }
  axes.erase(axes.begin() + static_cast<std::ptrdiff_t>(begin),
             axes.begin() + static_cast<std::ptrdiff_t>(end));
  axes.insert(axes.begin() + static_cast<std::ptrdiff_t>(begin), kept.begin(), kept.end());
}

void Projection::merge_axes(bool merge, std::span<const AxisSelector> keep_apart) {
  std::vector<std::int64_t> cuts{-1};
  for (const AxisSelector& s : keep_apart) {
    auto p = position(s);
    if (!p || *p >= axes.size()) continue;
    cuts.push_back(static_cast<std::int64_t>(*p));
  }
  cuts.push_back(static_cast<std::int64_t>(axes.size()));
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  // From the innermost run outward, so that the cut positions stay valid.
  for (std::size_t k = cuts.size() - 1; k > 0; --k)
    merge_range(static_cast<std::size_t>(cuts[k - 1] + 1), static_cast<std::size_t>(cuts[k]),
                merge);
}

void Projection::clear_tags_except(std::span<const AxisSelector> keep) {
  std::vector<bool> kept(axes.size(), false);
  for (const AxisSelector& s : keep) {
    auto p = position(s);
    if (!p || *p >= axes.size()) panic_missing();
    kept[*p] = true;
  }
  for (std::size_t i = 0; i < axes.size(); ++i)
    if (!kept[i]) axes[i].tag = tag_none();
}

// ---- scaling ---------------------------------------------------------------------------------

Projection& Projection::add_base(std::int64_t offset) {
  base = checked_add(base, offset);
  return *this;
}

void Projection::scale_strides(std::int64_t factor) {
  for (AxisDesc& d : axes) d.stride = checked_mul(d.stride, factor);
}

void Projection::scale_by(std::uint64_t s) {
  std::int64_t factor = narrow<std::int64_t>(s);
  scale_strides(factor);
  base = checked_mul(base, factor);
  axes.emplace_back(s, 1, tag_none());
}

void Projection::strides_to_bytes(std::uint32_t bits) {
  for (AxisDesc& d : axes) d.stride = checked_mul<std::int64_t>(d.stride, bits) / 8;
}

void Projection::scale_to_bytes(std::uint32_t bits) {
  if (bits != 4 && (bits == 0 || bits % 8 != 0))
    panic("not supported bit width for byte conversion: {}", bits);
  base = checked_mul<std::int64_t>(base, bits) / 8;
  strides_to_bytes(bits);
  if (bits < 8) {
    if (axes.empty()) panic_missing();
    AxisDesc& inner = axes.back();
    std::uint64_t total = checked_mul<std::uint64_t>(inner.size, bits);
    if (total % 8 != 0) panic_missing();
    inner.size = total / 8;
    inner.stride = 1;
  } else {
    axes.emplace_back(bits / 8, 1, tag_none());
  }
}

// ---- sequencers ------------------------------------------------------------------------------

LoopNest Projection::to_loop_nest() const {
  LoopNest nest;
  nest.limits.reserve(axes.size());
  nest.strides.reserve(axes.size());
  for (std::size_t i = axes.size(); i-- > 0;) {
    nest.limits.push_back(axes[i].size);
    nest.strides.push_back(axes[i].stride);
  }
  nest.base = base;
  return nest;
}

Result<SequencerConfig<std::uint32_t>> Projection::to_sequencer_config() const {
  return narrow_loop_nest<std::uint32_t>(to_loop_nest(), 0);
}

Result<SequencerConfig<std::uint8_t>> Projection::to_register_sequencer_config() const {
  return narrow_loop_nest<std::uint8_t>(to_loop_nest(), 0);
}

Result<SequencerConfig<std::uint64_t>> Projection::to_dma_sequencer() const {
  return narrow_loop_nest<std::uint64_t>(to_loop_nest(), 0);
}

Result<SequencerConfig<std::uint32_t>> Projection::to_sram_dma_sequencer() const {
  return narrow_loop_nest<std::uint32_t>(to_loop_nest(), 0);
}

Result<Projection> Projection::to_sram_projection() const {
  const auto& cfg = config::global_config();
  std::uint64_t slices = cfg.num_slices;
  std::size_t k = 0;
  std::uint64_t product = 1;
  while (product != slices) {
    if (k >= axes.size()) return fail("cannot find partitioning dimension");
    product = checked_mul(product, axes[k].size);
    ++k;
  }
  Projection out = *this;
  std::int64_t stride = 1;
  for (std::size_t i = axes.size(); i-- > k;) {
    out.axes[i].stride = stride;
    stride = checked_mul(stride, narrow<std::int64_t>(axes[i].size));
  }
  stride = narrow<std::int64_t>(cfg.size_sram_slice_address_space);
  for (std::size_t i = k; i-- > 0;) {
    out.axes[i].stride = stride;
    stride = checked_mul(stride, narrow<std::int64_t>(axes[i].size));
  }
  return out;
}

// ---- text --------------------------------------------------------------------------------------

void npu_display(std::string& out, const Projection& p) {
  out += "base: ";
  out += std::to_string(p.base);
  out += ", ";
  append_display_list(out, std::span<const AxisDesc>(p.axes));
}

std::string projection_table(const Projection& p) {
  return "base: " + std::to_string(p.base) + "\n" + axis_desc_table(p.axes);
}

utils::TextTable::Cell projection_table_cell(const Projection& p) {
  return {axis_desc_table(p.axes), 1};
}

std::vector<utils::TextTable::Cell> projection_table_row(std::span<const Projection> list,
                                                         std::size_t begin, std::size_t end) {
  std::vector<utils::TextTable::Cell> row;
  for (std::size_t i = begin; i < end && i < list.size(); ++i)
    row.push_back(projection_table_cell(list[i]));
  return row;
}

}  // namespace npu
