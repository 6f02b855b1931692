#pragma once
// Axis letters, the ordered set of letters (`AxisMap`), the ordered map from
// letter to size (`AxisSizeMap`) and the process-wide default axis orders.
// Containers are ordered outermost first; the last entry is the innermost.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ir_common/axis/ordered_map.h"
#include "ir_common/axis_index.h"
#include "utils/core/error.h"
#include "utils/core/record.h"
#include "utils/core/text.h"

namespace npu {

// The ten axis letters; the number is the stored form.
enum class Axis : std::uint8_t {
  Width,
  Height,
  Channel,
  Batch,
  Group,
  WidthOuter,
  HeightOuter,
  ChannelOuter,
  BatchOuter,
  GroupOuter,
};
NPU_ENUM(Axis, Width, Height, Channel, Batch, Group, WidthOuter, HeightOuter, ChannelOuter,
         BatchOuter, GroupOuter)

// The letter text: "W", "H", "C", "N", "G", "Wo", "Ho", "Co", "No", "Go".
std::string_view axis_text(Axis a);
inline void npu_display(std::string& out, Axis a) {
  out += axis_text(a);
}

// Parses a letter text. "G" and "Go" both give GroupOuter; "H/o", "H/i", "C/o",
// "C/i" give Ho, H, Co, C. Error "Invalid axis string: {}".
Result<Axis> axis_from_str(std::string_view text);

// The outer form of an inner letter (W to Wo ...); nothing for outer letters.
std::optional<Axis> axis_outer(Axis a);
// The inner form of an outer letter (Wo to W ...); the letter itself otherwise.
Axis axis_inner(Axis a);
bool axis_is_outer(Axis a);

// All ten letters in declaration order, W first and Go last.
const std::array<Axis, 10>& all_axes();

// An ordered set of axis letters, each at most once.
struct AxisMap {
  OrderedSet<Axis> axes;
  NPU_RECORD(AxisMap, axes)

  AxisMap() = default;
  // The letters in list order; a repeated letter keeps its first position.
  AxisMap(std::initializer_list<Axis> letters);
  explicit AxisMap(std::span<const Axis> letters);

  std::size_t len() const { return axes.size(); }
  bool contains(Axis a) const { return axes.contains(a); }
  Axis operator[](std::size_t i) const { return axes[i]; }
  auto begin() const { return axes.begin(); }
  auto end() const { return axes.end(); }

  // The letter at a position, or "{} cannot access index {}.".
  Result<Axis> get_index(AxisIndex index) const;
  // The position of a letter that must be present (stops otherwise).
  std::size_t position_of(Axis a) const;
  // The letters at the given positions, in list order (positions must exist).
  AxisMap gather(std::span<const std::uint64_t> positions) const;
  // For each letter of this map, its position in `other` (must be present).
  std::vector<std::uint64_t> positions_in(const AxisMap& other) const;

  // The map reordered by a gather permutation (result j = entry p[j]). A list
  // of another length, an entry beyond the map or a repeated entry stops.
  AxisMap permuted(std::span<const std::uint64_t> p) const;
  // The permutation that takes this order to `target`, or
  // "target axis_map({}) is not compatible with {}.".
  Result<std::vector<std::uint64_t>> permutation_to(const AxisMap& target) const;
};

// "[N,H,W,C]".
void npu_display(std::string& out, const AxisMap& m);

// An ordered map from axis letter to size, outermost first.
struct AxisSizeMap {
  OrderedMap<Axis, std::uint64_t> inner;
  NPU_RECORD(AxisSizeMap, inner)

  AxisSizeMap() = default;
  AxisSizeMap(std::initializer_list<std::pair<Axis, std::uint64_t>> pairs);

  // Entries in sequence order; a repeated letter keeps its first position and
  // takes the later size.
  static AxisSizeMap from_pairs(std::span<const std::pair<Axis, std::uint64_t>> pairs);
  // Letters zipped with sizes; the shorter list decides the count.
  static AxisSizeMap from_pairs(std::span<const Axis> letters,
                                std::span<const std::uint64_t> sizes);

  std::size_t len() const { return inner.size(); }
  bool empty() const { return inner.empty(); }
  bool contains(Axis a) const { return inner.contains(a); }
  auto begin() const { return inner.begin(); }
  auto end() const { return inner.end(); }
  auto begin() { return inner.begin(); }
  auto end() { return inner.end(); }

  // Product of the sizes (1 for an empty map).
  std::uint64_t volume() const;

  // The size of a letter, or "axis {} does not exist.".
  Result<std::uint64_t> get(Axis a) const;
  // Writable size of a letter, or "{:?} does not exist in {}.".
  Result<std::uint64_t*> get_mut(Axis a);
  // The position of a letter, or the error of get_mut.
  Result<AxisIndex> position(Axis a) const;
  // The size of a letter or nothing.
  std::optional<std::uint64_t> find(Axis a) const;
  // The size of a letter that must be present (stops otherwise).
  std::uint64_t at(Axis a) const;
  // The letter at a position below the length (stops otherwise).
  Axis axis_at(AxisIndex index) const;
  // The size at position len - 1 - i; i must be below the length.
  Result<std::uint64_t> size_from_innermost(std::uint64_t i) const;
  Result<void> set_size_from_innermost(std::uint64_t i, std::uint64_t size);
  // Letter of the last entry; the map must not be empty.
  Axis innermost_axis() const;
  bool is_innermost(Axis a) const;

  // The entries in the order of `axes`, or "{} cannot be transposed {}" /
  // "axis {} does not exist.".
  Result<AxisSizeMap> transpose(const AxisMap& axes) const;

  Result<std::uint64_t> width() const { return get(Axis::Width); }
  Result<std::uint64_t> height() const { return get(Axis::Height); }
  Result<std::uint64_t> channel_size() const { return get(Axis::Channel); }
  Result<std::uint64_t> batch_size() const { return get(Axis::Batch); }
  std::optional<std::uint64_t> group_size() const { return find(Axis::Group); }
  Result<void> set_size(Axis a, std::uint64_t size);
  Result<void> set_width(std::uint64_t size) { return set_size(Axis::Width, size); }
  Result<void> set_height(std::uint64_t size) { return set_size(Axis::Height, size); }
  Result<void> set_channel(std::uint64_t size) { return set_size(Axis::Channel, size); }

  // Inserts or replaces (a present letter keeps its position).
  void insert(Axis a, std::uint64_t size) { inner.insert_or_assign(a, size); }
  // Removes a letter; false when absent.
  bool remove(Axis a) { return inner.erase(a); }

  // The letters in order, without sizes.
  AxisMap axis_set() const;
  // The sizes in order.
  std::vector<std::uint64_t> sizes() const;

  // The letter of the first axis of size 2 or more at which the product of the
  // sizes before it (sizes below 2 skipped) equals the number of slices; the
  // innermost letter when none does.
  Axis outermost_in_slice_axis() const;
};

// "[1x3x8x8] NxCxHxW".
void npu_display(std::string& out, const AxisSizeMap& m);

// Process-wide default axis orders.
const AxisMap& nhwc_axes();
const AxisMap& nchw_axes();
const AxisMap& chwn_axes();
const AxisMap& nhcw_axes();
const AxisMap& cnhw_axes();
const AxisMap& nhwgc_axes();
const AxisMap& nhgcw_axes();
const AxisMap& ngchw_axes();
const AxisMap& nhocowhc_axes();
const AxisMap& nhocowch_axes();
const AxisMap& nhocohwc_axes();
const AxisMap& nhocohcw_axes();
const AxisMap& nhocochw_axes();
const AxisMap& nhococwh_axes();
const AxisMap& ncohochw_axes();
const AxisMap& nhogocohwc_axes();
const AxisMap& nhogocohcw_axes();
const AxisMap& hogoconowow_axes();
const AxisMap& hogowowhc_axes();
std::size_t nhwc_ndim();

}  // namespace npu
