#pragma once
// Access patterns: `Projection`, an affine walk over memory given by a list of
// axes (`AxisDesc`, outermost first) and a signed base. The element at the
// index tuple (i0, i1, ...) lies at base + sum(i_k * stride_k).

#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ir_common/access/sequencer.h"
#include "ir_common/axis/axis_desc.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

struct BufferShape;
struct LabeledShape;
struct LoweredActivationShape;

// ---- edits that lay a labeled tensor out in a lowered layout ---------------------

struct PadEdit {
  std::uint64_t axis = 0;
  std::uint64_t amount = 0;
  NPU_TUPLE_NAMED(PadEdit, "Pad", axis, amount)
};
struct SplitEdit {
  std::uint64_t axis = 0;
  std::uint64_t inner_size = 0;
  NPU_TUPLE_NAMED(SplitEdit, "Split", axis, inner_size)
};
struct PermuteEdit {
  std::vector<std::uint64_t> order;
  NPU_TUPLE_NAMED(PermuteEdit, "Permute", order)
};
// Pad grows an axis, Split replaces an axis by its outer and inner parts,
// Permute reorders the axes (new axis i is old axis order[i]).
struct ProjectionEdit {
  std::variant<PadEdit, SplitEdit, PermuteEdit> value;
  NPU_TRANSPARENT(ProjectionEdit, value)
};

// ---- the element offsets of a projection -----------------------------------------

class ProjectionOffsets {
 public:
  class iterator {
   public:
    using value_type = std::int64_t;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::input_iterator_tag;

    iterator() = default;
    std::int64_t operator*() const { return offset_; }
    iterator& operator++();
    void operator++(int) { ++*this; }
    friend bool operator==(const iterator& a, const iterator& b) { return a.done_ == b.done_; }

   private:
    friend class ProjectionOffsets;
    const ProjectionOffsets* owner_ = nullptr;
    std::vector<std::uint64_t> index_;
    std::int64_t offset_ = 0;
    bool done_ = true;
  };

  iterator begin() const;
  iterator end() const { return iterator(); }
  // The offsets as a list.
  std::vector<std::int64_t> to_vector() const;

 private:
  friend struct Projection;
  friend class iterator;
  std::vector<std::uint64_t> sizes_;
  std::vector<std::int64_t> strides_;
  std::int64_t base_ = 0;
  bool empty_ = false;
};

struct Projection {
  std::vector<AxisDesc> axes;
  std::int64_t base = 0;
  NPU_RECORD(Projection, axes, base)

  std::size_t ndim() const { return axes.size(); }
  const std::vector<AxisDesc>& iter() const { return axes; }

  // Row-major strides over tagged axes (innermost stride 1), base 0.
  static Projection contiguous(std::span<const AxisTagSize> entries);
  // One axis per entry of the map, tagged Label with the axis letter.
  static Projection contiguous_from_labeled(const LabeledShape& shape);
  // All axes of a buffer layout: tail row-major from 1, in-slice from the
  // aligned tail volume, partitions row-major in units of the slice volume.
  static Projection from_tagged_shape(const BufferShape& shape);
  // The in-slice and tail axes of a buffer layout with row-major strides inside
  // one slice (the tail volume rounded up to the alignment, which must not be 0).
  static Projection from_buffer_shape(const BufferShape& shape);
  // The in-slice and tail axes of a buffer layout, its tail first cut at the
  // alignment, divided into the axes whose stride is a multiple of `width` and
  // the others (each keeping its order).
  static std::pair<Projection, Projection> from_buffer_shape_split(const BufferShape& shape,
                                                                   std::uint64_t width);

  // ---- addressing ----
  std::optional<std::size_t> position(const AxisSelector& selector) const;
  // The first position at or after `start` whose tag equals `tag`.
  std::optional<std::size_t> position_of_tag_from(const AxisTag& tag, std::size_t start) const;
  bool has_tag(const AxisTag& tag) const;
  bool contains_tag(const AxisTag& tag) const { return has_tag(tag); }
  const AxisDesc* axis_with_tag(const AxisTag& tag) const;
  // The outermost axis of the innermost contiguous run; ndim() when even the
  // innermost axis has a stride other than 1.
  std::size_t contiguous_inner_start() const;

  // ---- offsets ----
  ProjectionOffsets offsets() const;
  // The offsets with the axis tagged `tag` taking the listed indices (stops
  // when no axis carries the tag).
  std::vector<std::int64_t> indirect_offsets(const AxisTag& tag,
                                             std::span<const std::uint16_t> indices) const;
  // Writes byte i of `bytes` at offset i; errors for a negative offset or one
  // beyond `dest`.
  Result<void> write_elements(std::span<const std::uint8_t> bytes,
                              std::span<std::uint8_t> dest) const;

  // ---- edits of single axes ----
  Projection& slice_axis(const AxisSelector& axis, std::uint64_t begin, std::uint64_t end);
  Projection& slice_axis(std::size_t position, std::uint64_t begin, std::uint64_t end) {
    return slice_axis(AxisSelector::index(position), begin, end);
  }
  void step_axis(std::size_t position, std::uint64_t step);
  void step_axis_by_tag(const AxisTag& tag, std::uint64_t step);
  // Exact split: the axis becomes its outer part followed by its inner part of
  // size k. False (no change) for a missing axis or a size not a multiple of k.
  bool split_axis(const AxisSelector& axis, std::uint64_t k);
  bool split_axis(std::size_t position, std::uint64_t k) {
    return split_axis(AxisSelector::index(position), k);
  }
  // Splits the first axis whose label text is `label`; the two new axes, outer
  // first, or nothing (no change).
  std::optional<std::pair<AxisDesc, AxisDesc>> split_by_label(std::string_view label,
                                                              std::uint64_t k);
  std::optional<std::pair<AxisDesc, AxisDesc>> split_by_letter(Axis letter, std::uint64_t k);
  // The inner axis absorbs the outer one when AxisDesc::can_merge accepts them.
  bool merge_adjacent(const AxisSelector& outer, const AxisSelector& inner);
  // The axis (size n) becomes the n - k + 1 window positions (tag "/f") and a
  // window axis of size k (tag "/w") is inserted after it.
  void sliding_window(const AxisSelector& axis, std::uint64_t k);
  void sliding_window(std::size_t position, std::uint64_t k) {
    sliding_window(AxisSelector::index(position), k);
  }
  // Inserts {tag, size, stride 0} at the selected place (appended when the
  // selector resolves to nothing).
  void insert_axis(const AxisSelector& at, AxisTag tag, std::uint64_t size);
  void swap_axes(std::size_t i, std::size_t j);
  void align_axis(std::size_t position, std::uint64_t n);
  std::optional<AxisDesc> remove_axis_by_label(std::string_view label);
  // Removes innermost axes while the product of the removed sizes is below r.
  void remove_inner_volume(std::uint64_t r);
  // Keeps the innermost n elements of the walk; false when they are not a
  // whole run of inner axes.
  bool keep_innermost(std::uint64_t n);

  // ---- reordering ----
  // Axis i becomes the axis carrying tags[i]; "the length of permutation should
  // be {}." or "invalid permutation".
  Result<void> permute(std::span<const AxisTag> tags);
  // Axis i becomes old axis order[i].
  Result<void> permute_positions(std::span<const std::uint64_t> order);
  void apply_edits(std::span<const ProjectionEdit> edits);

  // ---- merging and tags ----
  // Replaces axes [begin, end) by: axes of size 1 dropped and, with `merge`,
  // each axis merged into the last kept one when both carry the same tag, the
  // kept stride is size * stride of the axis and the product is below 65536.
  void merge_range(std::size_t begin, std::size_t end, bool merge);
  // Merges every run of axes lying between the kept-apart axes.
  void merge_axes(bool merge, std::span<const AxisSelector> keep_apart);
  void merge_axes_from(std::size_t position, bool merge) {
    merge_range(position, axes.size(), merge);
  }
  // Every axis not selected loses its tag.
  void clear_tags_except(std::span<const AxisSelector> keep);

  // ---- scaling ----
  Projection& add_base(std::int64_t offset);
  void scale_strides(std::int64_t factor);
  // Strides and base times s, and an innermost axis {None, s, 1} appended.
  void scale_by(std::uint64_t s);
  // From elements of `bits` bits to bytes.
  void scale_to_bytes(std::uint32_t bits);
  // Every stride times bits / 8 (truncated); the base is kept.
  void strides_to_bytes(std::uint32_t bits);

  // ---- sequencers ----
  // Eight loops, innermost first; base below 2^32.
  Result<SequencerConfig<std::uint32_t>> to_sequencer_config() const;
  Result<SequencerConfig<std::uint32_t>> sequencer_config() const { return to_sequencer_config(); }
  // The register sequencer: the base as an 8-bit value.
  Result<SequencerConfig<std::uint8_t>> to_register_sequencer_config() const;
  // The DRAM-side sequencer: a non-negative base.
  Result<SequencerConfig<std::uint64_t>> to_dma_sequencer() const;
  Result<SequencerConfig<std::uint32_t>> to_sram_dma_sequencer() const;

  LoopNest to_loop_nest() const;
  // The same axes in the SRAM address space: the leading axes whose sizes
  // multiply to the number of slices step across slices (row-major over their
  // sizes, in units of the slice address space), the others get dense
  // row-major strides; "cannot find partitioning dimension" otherwise.
  Result<Projection> to_sram_projection() const;
};

// "base: {}, [axes]".
void npu_display(std::string& out, const Projection& p);
// "base: {}\n" followed by the axis table.
std::string projection_table(const Projection& p);
// One table cell holding the axis table of a projection.
utils::TextTable::Cell projection_table_cell(const Projection& p);
std::vector<utils::TextTable::Cell> projection_table_row(std::span<const Projection> list,
                                                         std::size_t begin, std::size_t end);

// The projection of a lowered activation's buffer layout.
Projection lowered_activation_projection(const LoweredActivationShape& shape);

}  // namespace npu
