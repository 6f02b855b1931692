#pragma once
// A tensor laid out over the slices as a gather from a source tensor: three
// access patterns (partitioning, in-slice, tail) whose axes carry the strides
// at which a step moves through the source's elements, and the tail alignment.
// Axis positions count across the three lists in that order.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ir_common/access/projection.h"
#include "ir_common/axis_index.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

struct BufferShape;
struct LoweredActivationShape;
struct StridedShape;
struct TaggedShape;
class TensorShape;

// The address pattern of one original axis: the strides of its parts in the
// packed layout and the logical step of each part, outermost first.
struct AddressPattern {
  std::vector<std::int64_t> strides;
  std::vector<std::uint64_t> steps;
  NPU_RECORD(AddressPattern, strides, steps)
};

struct ProjectionShape {
  Projection partitioning_shape;
  Projection in_slice_shape;
  Projection tail_shape;
  std::uint64_t tail_shape_alignment = 0;
  NPU_RECORD(ProjectionShape, partitioning_shape, in_slice_shape, tail_shape, tail_shape_alignment)

  // Bases 0, validated; the error carries the new shape's text as context.
  static Result<ProjectionShape> new_checked(std::vector<AxisDesc> partitioning,
                                             std::vector<AxisDesc> in_slice,
                                             std::vector<AxisDesc> tail, std::uint64_t alignment);
  // "base must be 0" or "invalid partitioning shape volume".
  Result<void> validate() const;

  // ---- conversions ----
  // The buffer's packed row-major layout: tail contiguous, in-slice strides from
  // the aligned tail volume (an alignment of 0 stops), partition strides from
  // the slice volume over partition sizes rounded up to powers of two.
  static ProjectionShape from_buffer_shape(const BufferShape& buffer);
  // The three axis lists as tag-and-size entries.
  BufferShape to_axis_lists() const;
  // Cuts a flat projection into partitioning, in-slice and tail axes.
  static Result<ProjectionShape> from_projection(Projection projection, std::uint64_t alignment,
                                                 std::size_t tail_ndim);
  static Result<ProjectionShape> from_tagged(const TaggedShape& tagged,
                                             std::span<const ProjectionEdit> edits,
                                             std::uint64_t alignment, std::size_t tail_ndim);
  static Result<ProjectionShape> logical_from_buffer_shape(const BufferShape& buffer);
  Result<LoweredActivationShape> to_lowered_activation() const;

  // ---- access ----
  std::size_t ndim() const;
  std::array<const Projection*, 3> projections() const {
    return {&partitioning_shape, &in_slice_shape, &tail_shape};
  }
  std::array<Projection*, 3> projections_mut() {
    return {&partitioning_shape, &in_slice_shape, &tail_shape};
  }
  // The axis at a position (stops beyond the axes).
  const AxisDesc& axis_at(AxisIndex position) const;
  AxisDesc& axis_at_mut(AxisIndex position);
  const AxisDesc* get_axis(std::uint64_t position) const;
  AxisDesc* get_axis_mut(std::uint64_t position);
  std::vector<AxisDesc> all_axes() const;
  std::vector<std::uint64_t> strides() const;
  std::uint64_t aligned_volume() const;
  // The tail volume rounded up to the alignment (0 stops).
  std::uint64_t aligned_tail_shape_volume() const;
  std::uint64_t slice_volume() const;
  Result<std::size_t> position_of_tag(const AxisTag& tag) const;
  Result<AxisDesc> outer_in_slice_axis() const;
  Result<AxisDesc> axis_by_tag(const AxisTag& tag) const;

  // ---- edits ----
  void remove_axis(AxisIndex position);
  void remove_unit_axes(const TaggedShape& keep);
  void remove_unit_axes_by_tag(std::span<const AxisTag> tags);
  void slice_axis(std::uint64_t position, std::uint64_t start, std::uint64_t length);
  void step_axis(std::uint64_t position, std::uint64_t step);
  void split_axis(std::uint64_t position, std::uint64_t inner_size);
  void sliding_window(std::uint64_t position, std::uint64_t window);
  Result<void> reselect_tail_axis();
  Result<Projection> merge_tail() const;

  // ---- strides and tags from a logical shape ----
  Result<void> restride_from_original(const TensorShape& original);
  Result<void> restride_from_original(const TaggedShape& original);
  Result<void> restride_from_original(const StridedShape& original);
  Result<void> split_to_tags(std::span<const AxisTagSize> entries);
  void retag_strides();
  std::vector<AddressPattern> address_pattern(std::span<const AxisTagSize> originals) const;
  static bool same_layout(const ProjectionShape& a, const ProjectionShape& b,
                          std::span<const AxisTagSize> originals);
  static Result<std::vector<AxisTagSize>> common_original_shape(const ProjectionShape& a,
                                                                const ProjectionShape& b);

  // The table form.
  std::string pretty() const;
};

// "{partitioning}\n{in-slice}\n{tail}\ntail_shape_alignment: {}".
void npu_display(std::string& out, const ProjectionShape& s);

// One entry per base label: the tag reduced to its base label, the product of
// the sizes of its axes; ordered by the smallest stride of each label, largest
// first.
std::vector<AxisTagSize> collect_sorted_axes(const ProjectionShape& shape);

// The label-prefix match of a logical tag against a layout axis tag.
bool tag_matches(const AxisTag& logical, const AxisTag& axis);

}  // namespace npu
