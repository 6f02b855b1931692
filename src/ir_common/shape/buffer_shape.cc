#include "ir_common/shape/buffer_shape.h"

#include <algorithm>

#include "ir_common/axis/arith.h"
#include "ir_common/shape/projection_shape.h"
#include "ir_common/shape/tagged_shape.h"
#include "utils/core/checked.h"

namespace npu {

Error zero_tail_alignment_error() {
  return Error("tail_shape_alignment should not be 0");
}

namespace {

std::uint64_t volume_of(std::span<const AxisTagSize> list) {
  std::uint64_t v = 1;
  for (const auto& e : list) v = checked_mul(v, e.size);
  return v;
}

// The list and the index inside it of a position counted across three lists.
template <typename List>
std::pair<List*, std::size_t> locate(std::array<List*, 3> lists, std::uint64_t position) {
  for (List* list : lists) {
    if (position < list->size()) return {list, static_cast<std::size_t>(position)};
    position -= list->size();
  }
  return {nullptr, 0};
}

}  // namespace

// ---- volumes ----------------------------------------------------------------------

std::uint64_t BufferShape::tail_volume() const {
  return volume_of(tail_shape);
}

std::uint64_t BufferShape::aligned_tail_shape_volume() const {
  std::uint64_t v = tail_volume();
  return tail_shape_alignment == 0 ? v : arith::align_up(v, tail_shape_alignment);
}

std::uint64_t BufferShape::tail_padding() const {
  return aligned_tail_shape_volume() - tail_volume();
}

Result<bool> BufferShape::has_tail_padding() const {
  if (tail_shape_alignment == 0) return std::unexpected(zero_tail_alignment_error());
  return tail_volume() % tail_shape_alignment != 0;
}

std::uint64_t BufferShape::slice_volume() const {
  return checked_mul(volume_of(in_slice_shape), aligned_tail_shape_volume());
}

std::uint64_t BufferShape::partition_count() const {
  std::uint64_t count = 1;
  for (const auto& e : partitioning_shape) count = checked_mul(count, arith::next_pow2(e.size));
  return count;
}

std::uint64_t BufferShape::aligned_volume() const {
  return checked_mul(slice_volume(), partition_count());
}

// ---- axes -------------------------------------------------------------------------

std::size_t BufferShape::ndim() const {
  return partitioning_shape.size() + in_slice_shape.size() + tail_shape.size();
}

const AxisTagSize* BufferShape::axis(std::uint64_t position) const {
  auto [list, i] = locate(axis_lists(), position);
  return list ? &(*list)[i] : nullptr;
}

AxisTagSize* BufferShape::axis_mut(std::uint64_t position) {
  std::array<std::vector<AxisTagSize>*, 3> lists{&partitioning_shape, &in_slice_shape, &tail_shape};
  auto [list, i] = locate(lists, position);
  return list ? &(*list)[i] : nullptr;
}

std::optional<std::size_t> BufferShape::find_axis(const AxisTag& tag) const {
  std::size_t position = 0;
  for (const auto* list : axis_lists()) {
    for (const auto& e : *list) {
      if (e.tag == tag) return position;
      ++position;
    }
  }
  return std::nullopt;
}

const AxisTagSize* BufferShape::axis_by_tag(const AxisTag& tag) const {
  auto p = find_axis(tag);
  return p ? axis(*p) : nullptr;
}

const AxisTagSize* BufferShape::outermost_inner_axis() const {
  for (const auto* list : {&in_slice_shape, &tail_shape})
    for (const auto& e : *list)
      if (e.size > 1) return &e;
  return nullptr;
}

std::map<std::string, std::vector<AxisTagSize>> BufferShape::axes_by_label() const {
  std::map<std::string, std::vector<AxisTagSize>> groups;
  for (const auto* list : axis_lists()) {
    for (const auto& e : *list) {
      if (e.size <= 1) continue;
      if (e.tag.is_none()) panic_missing();
      groups[std::string(e.tag.label_text())].push_back(e);
    }
  }
  for (auto& [label, axes] : groups)
    std::stable_sort(axes.begin(), axes.end(), [](const auto& a, const auto& b) {
      return a.tag.stride().value_or(1) > b.tag.stride().value_or(1);
    });
  return groups;
}

ProjectionShape BufferShape::to_projection_shape() const {
  ProjectionShape p;
  std::int64_t stride = 1;
  p.tail_shape.axes.resize(tail_shape.size());
  for (std::size_t i = tail_shape.size(); i-- > 0;) {
    p.tail_shape.axes[i] = AxisDesc(tail_shape[i].size, stride, tail_shape[i].tag);
    stride = checked_mul(stride, narrow<std::int64_t>(tail_shape[i].size));
  }
  stride = narrow<std::int64_t>(aligned_tail_shape_volume());
  p.in_slice_shape.axes.resize(in_slice_shape.size());
  for (std::size_t i = in_slice_shape.size(); i-- > 0;) {
    p.in_slice_shape.axes[i] = AxisDesc(in_slice_shape[i].size, stride, in_slice_shape[i].tag);
    stride = checked_mul(stride, narrow<std::int64_t>(in_slice_shape[i].size));
  }
  p.partitioning_shape.axes.resize(partitioning_shape.size());
  for (std::size_t i = partitioning_shape.size(); i-- > 0;) {
    p.partitioning_shape.axes[i] =
        AxisDesc(partitioning_shape[i].size, stride, partitioning_shape[i].tag);
    stride = checked_mul(stride, narrow<std::int64_t>(partitioning_shape[i].size));
  }
  p.tail_shape_alignment = tail_shape_alignment;
  return p;
}

Projection BufferShape::in_slice_projection() const {
  Projection p;
  p.axes.resize(in_slice_shape.size());
  std::int64_t stride = narrow<std::int64_t>(aligned_tail_shape_volume());
  for (std::size_t i = in_slice_shape.size(); i-- > 0;) {
    p.axes[i] = AxisDesc(in_slice_shape[i].size, stride, in_slice_shape[i].tag);
    stride = checked_mul(stride, narrow<std::int64_t>(in_slice_shape[i].size));
  }
  return p;
}

// ---- edits -------------------------------------------------------------------------

void BufferShape::remove_axis(AxisIndex position) {
  std::array<std::vector<AxisTagSize>*, 3> lists{&partitioning_shape, &in_slice_shape, &tail_shape};
  auto [list, i] = locate(lists, position.index());
  if (list == nullptr) panic_out_of_bounds(ndim(), position.index());
  list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
}

Result<void> BufferShape::split_axis_by_tag(const AxisTag& tag, std::uint64_t inner_size) {
  for (auto* list : {&partitioning_shape, &in_slice_shape, &tail_shape}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (!((*list)[i].tag == tag)) continue;
      TaggedShape t(*list);
      NPU_TRY(t.split(i, inner_size));
      *list = std::move(t.entries);
      return {};
    }
  }
  return fail("unknown axis(shape: {}, tag: {})", disp(*this), disp(tag));
}

Result<void> BufferShape::tail_alignment_split() {
  if (tail_shape.empty()) return {};
  if (tail_shape_alignment == 0) return std::unexpected(zero_tail_alignment_error());
  std::uint64_t r = 1;
  std::size_t k = 0;
  bool held = false;
  for (std::size_t i = tail_shape.size(); i-- > 0;) {
    if (r % tail_shape_alignment == 0) {
      held = true;
      break;
    }
    r = checked_mul(r, tail_shape[i].size);
    ++k;
  }
  if (!held) return {};
  std::size_t moved = tail_shape.size() - k;
  in_slice_shape.insert(in_slice_shape.end(), tail_shape.begin(),
                        tail_shape.begin() + static_cast<std::ptrdiff_t>(moved));
  tail_shape.erase(tail_shape.begin(), tail_shape.begin() + static_cast<std::ptrdiff_t>(moved));
  return {};
}

Result<bool> BufferShape::tail_is_single_run() const {
  if (tail_shape.empty()) return false;
  if (tail_shape_alignment == 0) return std::unexpected(zero_tail_alignment_error());
  std::uint64_t r = 1;
  for (std::size_t i = tail_shape.size(); i-- > 0;) {
    r = checked_mul(r, tail_shape[i].size);
    if (r % tail_shape_alignment == 0) return i == 0;
  }
  return true;
}

void BufferShape::move_in_slice_to_tail(std::size_t n) {
  if (n > in_slice_shape.size())
    panic("range start index {} out of range for slice of length {}", n, in_slice_shape.size());
  auto first = in_slice_shape.end() - static_cast<std::ptrdiff_t>(n);
  tail_shape.insert(tail_shape.begin(), first, in_slice_shape.end());
  in_slice_shape.erase(first, in_slice_shape.end());
}

void BufferShape::move_tail_to_in_slice(std::size_t n) {
  if (n > tail_shape.size())
    panic("range end index {} out of range for slice of length {}", n, tail_shape.size());
  auto last = tail_shape.begin() + static_cast<std::ptrdiff_t>(n);
  in_slice_shape.insert(in_slice_shape.end(), tail_shape.begin(), last);
  tail_shape.erase(tail_shape.begin(), last);
}

void BufferShape::widen_tail(std::uint64_t factor) {
  if (tail_shape.empty()) {
    tail_shape.emplace_back(tag_label_stride("last", 1), factor);
  } else {
    tail_shape.back().size = checked_mul(tail_shape.back().size, factor);
  }
  tail_shape_alignment = checked_mul(tail_shape_alignment, factor);
}

Result<void> BufferShape::scale_down_tail(std::uint64_t factor, bool allow_round_up) {
  if (factor == 0) return fail("scale factor should be positive");
  if (tail_shape_alignment % factor != 0)
    return fail("tail_shape_alignment {} should be multiple of scale factor {}",
                tail_shape_alignment, factor);
  if (tail_shape.empty()) {
    if (factor == 1 || allow_round_up) {
      tail_shape_alignment /= factor;
      return {};
    }
    return fail("tail shape axis should exist to scale down");
  }
  std::uint64_t s = tail_shape.back().size;
  if (s % factor != 0 && !allow_round_up)
    return fail("last_axis.size {} should be multiple of scale factor {}", s, factor);
  tail_shape.back().size = arith::div_ceil(s, factor);
  tail_shape_alignment /= factor;
  return {};
}

Result<void> BufferShape::normalize() {
  if (tail_shape_alignment == 0) return std::unexpected(zero_tail_alignment_error());
  for (auto* list : {&partitioning_shape, &in_slice_shape, &tail_shape}) {
    TaggedShape t(std::move(*list));
    t.normalize();
    *list = std::move(t.entries);
  }
  if (tail_volume() % tail_shape_alignment != 0 || tail_shape.empty() || in_slice_shape.empty())
    return {};
  while (!in_slice_shape.empty() &&
         AxisTagSize::can_merge(in_slice_shape.back(), tail_shape.front())) {
    tail_shape.front().size = checked_mul(tail_shape.front().size, in_slice_shape.back().size);
    in_slice_shape.pop_back();
  }
  return {};
}

Result<BufferShape> BufferShape::normalized() const {
  BufferShape copy = *this;
  NPU_TRY(copy.normalize());
  return copy;
}

Result<void> BufferShape::split_tail_to_words(std::uint64_t words) {
  if (words == 0) return fail("the word count should not be 0");
  while (true) {
    if (tail_shape_alignment == 0) return std::unexpected(zero_tail_alignment_error());
    BufferShape before = *this;
    if (tail_volume() % tail_shape_alignment == 0) {
      std::vector<AxisTagSize> all = in_slice_shape;
      all.insert(all.end(), tail_shape.begin(), tail_shape.end());
      std::vector<AxisTagSize> in_slice, tail;
      std::vector<std::uint64_t> strides(all.size(), 1);
      for (std::size_t i = all.size(); i-- > 1;)
        strides[i - 1] = checked_mul(strides[i], all[i].size);
      for (std::size_t i = 0; i < all.size(); ++i)
        (strides[i] % words == 0 ? in_slice : tail).push_back(all[i]);
      in_slice_shape = std::move(in_slice);
      tail_shape = std::move(tail);
    }
    tail_shape_alignment = words;
    if (*this == before) return {};
  }
}

void npu_display(std::string& out, const BufferShape& s) {
  out += "partitioning_shape: ";
  append_display_list(out, std::span<const AxisTagSize>(s.partitioning_shape));
  out += ", in_slice_shape: ";
  append_display_list(out, std::span<const AxisTagSize>(s.in_slice_shape));
  out += ", tail_shape: ";
  append_display_list(out, std::span<const AxisTagSize>(s.tail_shape));
  out += ", tail_shape_alignment: ";
  out += std::to_string(s.tail_shape_alignment);
}

}  // namespace npu

namespace npu {

// ---- access patterns of buffer layouts -------------------------------------------------

Projection Projection::from_tagged_shape(const BufferShape& shape) {
  ProjectionShape packed = shape.to_projection_shape();
  Projection p;
  p.axes.reserve(shape.ndim());
  // Partition strides: row-major over the partition sizes, in slice volumes.
  std::int64_t stride = narrow<std::int64_t>(shape.slice_volume());
  std::vector<AxisDesc> partitions(shape.partitioning_shape.size());
  for (std::size_t i = partitions.size(); i-- > 0;) {
    partitions[i] =
        AxisDesc(shape.partitioning_shape[i].size, stride, shape.partitioning_shape[i].tag);
    stride = checked_mul(stride, narrow<std::int64_t>(shape.partitioning_shape[i].size));
  }
  p.axes = std::move(partitions);
  p.axes.insert(p.axes.end(), packed.in_slice_shape.axes.begin(), packed.in_slice_shape.axes.end());
  p.axes.insert(p.axes.end(), packed.tail_shape.axes.begin(), packed.tail_shape.axes.end());
  return p;
}

Projection Projection::from_buffer_shape(const BufferShape& shape) {
  BufferShape local = shape;
  local.partitioning_shape.clear();
  ProjectionShape packed = ProjectionShape::from_buffer_shape(local);
  Projection p;
  p.axes = std::move(packed.in_slice_shape.axes);
  p.axes.insert(p.axes.end(), packed.tail_shape.axes.begin(), packed.tail_shape.axes.end());
  return p;
}

std::pair<Projection, Projection> Projection::from_buffer_shape_split(const BufferShape& shape,
                                                                      std::uint64_t width) {
  if (width == 0) panic("attempt to calculate the remainder with a divisor of zero");
  BufferShape cut = shape;
  unwrap(cut.tail_alignment_split());
  Projection all = from_buffer_shape(cut);
  std::pair<Projection, Projection> out;
  for (AxisDesc& d : all.axes) {
    bool aligned = d.stride % static_cast<std::int64_t>(width) == 0;
    (aligned ? out.first : out.second).axes.push_back(std::move(d));
  }
  return out;
}

}  // namespace npu

#include "config/global_config.h"
#include "ir_common/shape/labeled_shape.h"
#include "ir_common/shape/lowered_activation.h"

namespace npu {

Result<void> BufferShape::validate_partitioning_shape(std::span<const AxisTagSize> partitioning) {
  std::uint64_t count = 1;
  for (const auto& e : partitioning) count = checked_mul(count, arith::next_pow2(e.size));
  if (count != config::global_config().num_slices) return fail("invalid partitioning shape volume");
  return {};
}

Result<BufferShape> BufferShape::new_checked(std::vector<AxisTagSize> partitioning,
                                             std::vector<AxisTagSize> in_slice,
                                             std::vector<AxisTagSize> tail,
                                             std::uint64_t alignment) {
  BufferShape b{std::move(partitioning), std::move(in_slice), std::move(tail), alignment};
  if (auto r = validate_partitioning_shape(b.partitioning_shape); !r)
    return fail(std::move(r).error().context(to_display(b)));
  return b;
}

std::string BufferShape::pretty() const {
  if (!validate_partitioning_shape(partitioning_shape)) return to_debug(*this);
  auto list_table = [](const std::vector<AxisTagSize>& list) {
    return utils::TextTable::Cell{TaggedShape(list).pretty(), 1};
  };
  utils::TextTable table;
  table.add_row(
      {list_table(partitioning_shape), list_table(in_slice_shape), list_table(tail_shape)});
  return "BufferShape { tail_shape_alignment: " + std::to_string(tail_shape_alignment) + ", : \n" +
         table.render() + "}";
}

Projection Projection::contiguous_from_labeled(const LabeledShape& shape) {
  std::vector<AxisTagSize> entries;
  for (const auto& [a, size] : shape.axis_size_map) entries.emplace_back(tag_of(a), size);
  return contiguous(entries);
}

Projection lowered_activation_projection(const LoweredActivationShape& shape) {
  return Projection::from_tagged_shape(shape.to_buffer_shape());
}

}  // namespace npu

namespace npu {

Result<BufferShape> BufferShape::register_file(const ElementType& type) {
  const auto& cfg = config::global_config();
  std::uint64_t slices = cfg.num_slices;
  std::uint64_t size = type.elements_for_bytes(cfg.register_file_size);
  std::uint64_t alignment = type.elements_for_bytes(cfg.aligned_fetch_network_width());
  return new_checked({AxisTagSize(tag_label("num_slices"), slices)}, {},
                     {AxisTagSize(tag_label("register_file_size"), size)}, alignment);
}

Result<BufferShape> BufferShape::vector_engine_pass(std::uint64_t height) {
  std::uint64_t slices = config::global_config().num_slices;
  return new_checked({AxisTagSize(tag_label_stride("p", 1), slices)},
                     {AxisTagSize(tag_label_stride("h", 1), height)},
                     {AxisTagSize(tag_label_stride("t", 1), 8)}, 8);
}

Result<BufferShape> BufferShape::fetch_sequencer(std::mt19937_64& rng) {
  static constexpr std::string_view kAlphanumeric =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string label;
  // The generator's outputs are fixed by the standard; the distributions are not.
  for (int i = 0; i < 10; ++i) label += kAlphanumeric[rng() % kAlphanumeric.size()];
  const auto& cfg = config::global_config();
  return new_checked({AxisTagSize(tag_label_stride(std::move(label), 1), cfg.num_slices)}, {}, {},
                     cfg.sram_access_width);
}

}  // namespace npu
