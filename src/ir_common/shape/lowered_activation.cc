#include "ir_common/shape/lowered_activation.h"

#include "ir_common/axis/arith.h"
#include "ir_common/shape/buffer_shape.h"
#include "ir_common/shape/labeled_shape.h"
#include "utils/core/checked.h"

namespace npu {

namespace {

std::uint64_t& stored_mut(AxisSizeMap& m, Axis a) {
  if (std::uint64_t* s = m.inner.find(a)) return *s;
  panic_missing();
}

const std::pair<Axis, std::uint64_t>& entry(const AxisSizeMap& m, std::uint64_t position) {
  check_index(position, m.len());
  return m.inner.at_position(static_cast<std::size_t>(position));
}

}  // namespace

std::uint64_t LoweredActivationShape::batch() const {
  return axis_size_map.at(Axis::Batch);
}
std::uint64_t LoweredActivationShape::outer_partitions() const {
  return entry(axis_size_map, 1).second;
}
std::uint64_t LoweredActivationShape::inner_partitions() const {
  return entry(axis_size_map, checked_sub<std::uint64_t>(partition_ndim, 1)).second;
}
Axis LoweredActivationShape::inner_partitions_axis() const {
  return entry(axis_size_map, checked_sub<std::uint64_t>(partition_ndim, 1)).first;
}
std::uint64_t LoweredActivationShape::group_partitions() const {
  return axis_size_map.find(Axis::GroupOuter).value_or(1);
}
std::uint64_t LoweredActivationShape::in_slice_ndim() const {
  return checked_sub<std::uint64_t>(axis_size_map.len(), partition_ndim);
}
Result<Axis> LoweredActivationShape::first_in_slice_axis() const {
  return entry(axis_size_map, partition_ndim).first;
}
Result<std::uint64_t> LoweredActivationShape::first_in_slice_size() const {
  return entry(axis_size_map, partition_ndim).second;
}
AxisIndex LoweredActivationShape::slice_height_axis_index() const {
  return unwrap(axis_size_map.position(Axis::Height));
}
AxisIndex LoweredActivationShape::width_axis_index() const {
  return unwrap(axis_size_map.position(Axis::Width));
}
std::uint64_t LoweredActivationShape::width() const {
  return axis_size_map.at(Axis::Width);
}
std::uint64_t LoweredActivationShape::slice_height() const {
  return axis_size_map.at(Axis::Height);
}
std::uint64_t LoweredActivationShape::channel() const {
  return axis_size_map.at(Axis::Channel);
}
std::uint64_t LoweredActivationShape::total_channel() const {
  return checked_mul(axis_size_map.at(Axis::ChannelOuter), channel());
}
std::uint64_t LoweredActivationShape::total_height() const {
  return checked_mul(axis_size_map.at(Axis::HeightOuter), slice_height());
}
std::uint64_t LoweredActivationShape::aligned_channel() const {
  auto s = axis_size(Axis::Channel);
  if (!s) panic_missing();
  return *s;
}
std::uint64_t LoweredActivationShape::aligned_width() const {
  auto s = axis_size(Axis::Width);
  if (!s) panic_missing();
  return *s;
}

std::optional<std::uint64_t> LoweredActivationShape::axis_size(Axis a) const {
  if (axis_size_map.empty()) panic_missing();
  if (axis_size_map.innermost_axis() == a) return aligned_innermost_size();
  return axis_size_map.find(a);
}

std::pair<Axis, std::uint64_t> LoweredActivationShape::size_at(AxisIndex index) const {
  Axis a = axis_size_map.axis_at(index);
  return {a, *axis_size(a)};
}

std::uint64_t LoweredActivationShape::innermost_size() const {
  return unwrap(axis_size_map.size_from_innermost(0));
}
std::uint64_t LoweredActivationShape::aligned_innermost_size() const {
  return arith::align_up(innermost_size(), last_dim_alignment);
}
std::uint64_t LoweredActivationShape::innermost_padding() const {
  return aligned_innermost_size() - innermost_size();
}

std::vector<std::uint64_t> LoweredActivationShape::aligned_sizes() const {
  std::vector<std::uint64_t> out = axis_size_map.sizes();
  if (!out.empty()) out.back() = aligned_innermost_size();
  return out;
}
std::vector<std::uint64_t> LoweredActivationShape::unaligned_sizes() const {
  return axis_size_map.sizes();
}
std::vector<std::uint64_t> LoweredActivationShape::in_slice_sizes() const {
  std::vector<std::uint64_t> all = aligned_sizes();
  std::size_t first = static_cast<std::size_t>(std::min<std::uint64_t>(partition_ndim, all.size()));
  return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
}
std::pair<std::vector<Axis>, std::vector<std::uint64_t>>
LoweredActivationShape::in_slice_axes_and_sizes() const {
  std::vector<Axis> axes;
  for (std::size_t i = partition_ndim; i < axis_size_map.len(); ++i)
    axes.push_back(axis_size_map.inner.at_position(i).first);
  return {axes, in_slice_sizes()};
}
AxisSizeMap LoweredActivationShape::aligned_axis_size_map(std::size_t begin,
                                                          std::size_t end) const {
  AxisSizeMap out;
  for (std::size_t i = begin; i < end; ++i) {
    Axis a = entry(axis_size_map, i).first;
    out.insert(a, *axis_size(a));
  }
  return out;
}
std::vector<std::pair<Axis, std::uint64_t>> LoweredActivationShape::in_slice_axis_sizes() const {
  std::vector<std::pair<Axis, std::uint64_t>> out;
  for (std::size_t i = partition_ndim; i < axis_size_map.len(); ++i)
    out.push_back(axis_size_map.inner.at_position(i));
  return out;
}
std::uint64_t LoweredActivationShape::slice_volume() const {
  std::uint64_t v = 1;
  std::size_t n = axis_size_map.len();
  for (std::size_t i = static_cast<std::size_t>(partition_ndim); i + 1 < n; ++i)
    v = checked_mul(v, axis_size_map.inner.at_position(i).second);
  if (partition_ndim < n) v = checked_mul(v, aligned_innermost_size());
  return v;
}
Result<std::uint64_t> LoweredActivationShape::inner_slice_volume() const {
  return checked_div(slice_volume(), entry(axis_size_map, partition_ndim).second);
}
std::uint64_t LoweredActivationShape::aligned_volume(std::uint64_t factor) const {
  std::uint64_t v = factor;
  std::size_t n = axis_size_map.len();
  for (std::size_t i = 0; i + 1 < n; ++i)
    v = checked_mul(v, axis_size_map.inner.at_position(i).second);
  if (n > 0) v = checked_mul(v, aligned_innermost_size());
  return v;
}

void LoweredActivationShape::set_batch(std::uint64_t n) {
  stored_mut(axis_size_map, Axis::Batch) = n;
}
void LoweredActivationShape::set_slice_height(std::uint64_t n) {
  stored_mut(axis_size_map, Axis::Height) = n;
}
void LoweredActivationShape::set_width(std::uint64_t n) {
  stored_mut(axis_size_map, Axis::Width) = n;
}
void LoweredActivationShape::set_channel(std::uint64_t n) {
  stored_mut(axis_size_map, Axis::Channel) = n;
}
void LoweredActivationShape::set_innermost_size(std::uint64_t n) {
  unwrap(axis_size_map.set_size_from_innermost(0, n));
}

LabeledShape LoweredActivationShape::to_labeled() const {
  const AxisSizeMap& m = axis_size_map;
  std::uint64_t h = checked_mul(m.at(Axis::HeightOuter), m.at(Axis::Height));
  std::uint64_t c = checked_mul(m.at(Axis::ChannelOuter), m.at(Axis::Channel));
  std::uint64_t n = m.at(Axis::Batch), w = m.at(Axis::Width);
  if (auto go = m.find(Axis::GroupOuter)) {
    return LabeledShape(AxisSizeMap{{Axis::Batch, n},
                                    {Axis::Height, h},
                                    {Axis::Width, w},
                                    {Axis::Group, *go},
                                    {Axis::Channel, c}});
  }
  return LabeledShape::nhwc(n, h, w, c);
}

void LoweredActivationShape::fold_group_partitions() {
  auto go = axis_size_map.find(Axis::GroupOuter);
  if (!go) return;
  std::uint64_t& co = stored_mut(axis_size_map, Axis::ChannelOuter);
  co = checked_mul(co, *go);
  axis_size_map.remove(Axis::GroupOuter);
  partition_ndim = checked_sub<std::uint64_t>(partition_ndim, 1);
}

BufferShape LoweredActivationShape::to_buffer_shape() const {
  BufferShape b;
  std::size_t n = axis_size_map.len();
  std::uint64_t in_slice = checked_sub<std::uint64_t>(n, partition_ndim);
  checked_sub<std::uint64_t>(in_slice, 1);
  for (std::size_t i = 0; i < n; ++i) {
    auto [a, size] = axis_size_map.inner.at_position(i);
    if (i < partition_ndim) {
      Axis inner = axis_inner(a);
      std::uint64_t stride = axis_is_outer(a) ? axis_size_map.find(inner).value_or(1) : 1;
      b.partitioning_shape.emplace_back(tag_label_stride(AxisTagLabel(axis_text(inner)), stride),
                                        size);
    } else if (i + 1 < n) {
      b.in_slice_shape.emplace_back(tag_label_stride(AxisTagLabel(axis_text(a)), 1), size);
    } else {
      b.tail_shape.emplace_back(tag_label_stride(AxisTagLabel(axis_text(a)), 1), size);
    }
  }
  b.tail_shape_alignment = last_dim_alignment;
  return b;
}

std::vector<ProjectionEdit> LoweredActivationShape::lowering_edits(
    const LabeledShape& labeled) const {
  Projection p = Projection::contiguous_from_labeled(labeled);
  auto position_of = [&](std::string_view label) -> std::size_t {
    for (std::size_t i = 0; i < p.axes.size(); ++i)
      if (!p.axes[i].tag.is_none() && p.axes[i].tag.label_text() == label) return i;
    panic_missing();
  };
  bool nco = axis_size_map.axis_set() == ncohochw_axes();
  std::uint64_t first = entry(axis_size_map, 1).second;
  std::uint64_t last = entry(axis_size_map, checked_sub<std::uint64_t>(partition_ndim, 1)).second;
  std::uint64_t co = nco ? first : last;
  std::uint64_t ho = nco ? last : first;

  std::vector<ProjectionEdit> edits;
  auto pad_to = [&](std::string_view label, std::uint64_t multiple) {
    std::size_t i = position_of(label);
    std::uint64_t size = p.axes[i].size;
    std::uint64_t amount = arith::align_up(size, multiple) - size;
    p.axes[i].grow(amount);
    edits.emplace_back().value.emplace<PadEdit>(PadEdit{i, amount});
  };
  std::uint64_t c_slice = arith::div_ceil(p.axes[position_of("C")].size, co);
  pad_to("C", co);
  std::uint64_t sh = slice_height();
  pad_to("H", checked_mul(ho, sh));
  edits.emplace_back().value.emplace<SplitEdit>(SplitEdit{position_of("H"), sh});
  p.split_by_label("H", sh);
  edits.emplace_back().value.emplace<SplitEdit>(SplitEdit{position_of("C"), c_slice});
  p.split_by_label("C", c_slice);
  bool has_go = has_group_partitions();
  if (has_go) pad_to("G", group_partitions());

  // The tag each lowered letter stands for in the split projection.
  auto tag_for = [&](Axis a) -> AxisTag {
    switch (a) {
      case Axis::HeightOuter:
        return tag_label("H/o");
      case Axis::Height:
        return tag_label("H/i");
      case Axis::ChannelOuter:
        return tag_label("C/o");
      case Axis::Channel:
        return tag_label("C/i");
      case Axis::GroupOuter:
        return tag_label("G");
      default:
        return tag_of(a);
    }
  };
  const AxisMap* orders[] = {&nhocohwc_axes(), &nhocohcw_axes(), &nhogocohwc_axes(),
                             &nhocowch_axes(), &nhocowhc_axes(), &nhocochw_axes(),
                             &nhococwh_axes(), &ncohochw_axes()};
  const AxisMap* order = &nhogocohcw_axes();
  AxisMap mine = axis_size_map.axis_set();
  for (const AxisMap* o : orders) {
    if (*o == mine) {
      order = o;
      break;
    }
  }
  std::vector<AxisTag> tags;
  for (Axis a : *order) tags.push_back(tag_for(a));
  std::vector<AxisDesc> before = p.axes;
  unwrap(p.permute(tags));
  std::vector<std::uint64_t> permutation;
  for (const AxisDesc& d : p.axes) {
    std::size_t i = 0;
    while (!(before[i].tag == d.tag)) ++i;
    permutation.push_back(i);
  }
  edits.emplace_back().value.emplace<PermuteEdit>(PermuteEdit{std::move(permutation)});
  return edits;
}

void npu_display(std::string& out, const LoweredActivationShape& s) {
  out += "A_";
  npu_display(out, s.axis_size_map);
  out += '(';
  out += std::to_string(s.last_dim_alignment);
  out += ')';
}

}  // namespace npu

#include "config/global_config.h"

namespace npu {

Result<LoweredActivationShape> LoweredActivationShape::new_checked(AxisSizeMap map,
                                                                   std::uint64_t partition_ndim) {
  if (partition_ndim < 3) panic("lowered activation shape should have three or more partitions");
  LoweredActivationShape s;
  s.axis_size_map = std::move(map);
  s.partition_ndim = partition_ndim;
  s.last_dim_alignment = config::global_config().mac_width;
  if (auto r = s.validate_partitions(); !r)
    return fail(std::move(r).error().context(to_display(s)));
  return s;
}

Result<void> LoweredActivationShape::validate_partitions() const {
  std::uint64_t sizes[3];
  const Axis letters[] = {Axis::Batch, Axis::HeightOuter, Axis::ChannelOuter};
  for (int i = 0; i < 3; ++i) {
    auto s = axis_size_map.find(letters[i]);
    if (!s) return fail("{} axis is not found", disp(letters[i]));
    sizes[i] = *s;
  }
  std::uint64_t go = group_partitions();
  const char* names[] = {"batch", "outer_partitions", "inner_partitions"};
  for (int i = 0; i < 3; ++i)
    if (!arith::is_pow2(sizes[i]))
      return fail("The expected {} axis should be a power of 2, but {}, {}", names[i], sizes[i],
                  disp(*this));
  std::uint64_t product = arith::product({sizes[0], sizes[1], go, sizes[2]});
  std::uint64_t slices = config::global_config().num_slices;
  if (product != slices)
    return fail("partitions size({}x{}x{}x{}) of lowered activation({}) should be same as {}",
                sizes[0], sizes[1], go, sizes[2], disp(*this), slices);
  return {};
}

std::uint64_t LoweredActivationShape::innermost_size_pow2() const {
  return std::max<std::uint64_t>(arith::next_pow2(innermost_size()),
                                 config::global_config().sram_access_width);
}

namespace {

Result<LoweredActivationShape> reordered(const LoweredActivationShape& s, bool channel_then_width) {
  const AxisSizeMap& m = s.axis_size_map;
  std::uint64_t n = m.at(Axis::Batch), h = m.at(Axis::Height);
  std::uint64_t c = m.at(Axis::Channel), w = m.at(Axis::Width);
  AxisSizeMap out{{Axis::Batch, n}, {Axis::HeightOuter, s.outer_partitions()}};
  std::uint64_t partitions = 3;
  if (auto go = m.find(Axis::GroupOuter)) {
    out.insert(Axis::GroupOuter, *go);
    partitions = 4;
  }
  out.insert(Axis::ChannelOuter, s.inner_partitions());
  out.insert(Axis::Height, h);
  if (channel_then_width) {
    out.insert(Axis::Channel, c);
    out.insert(Axis::Width, w);
  } else {
    out.insert(Axis::Width, w);
    out.insert(Axis::Channel, c);
  }
  return LoweredActivationShape::new_checked(std::move(out), partitions);
}

}  // namespace

Result<LoweredActivationShape> LoweredActivationShape::reordered_nhocohcw() const {
  return reordered(*this, true);
}
Result<LoweredActivationShape> LoweredActivationShape::reordered_nhocohwc() const {
  return reordered(*this, false);
}

}  // namespace npu
