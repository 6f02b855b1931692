#pragma once
// The device layout of an activation: partition axes (N, Ho, optional Go, Co)
// spread the tensor over the slices, the in-slice axes describe the block one
// slice holds, and the innermost axis is padded to `last_dim_alignment`.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ir_common/access/projection.h"
#include "ir_common/axis/axis.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

struct BufferShape;
struct LabeledShape;

struct LoweredActivationShape {
  AxisSizeMap axis_size_map;
  std::uint64_t partition_ndim = 0;
  std::uint64_t last_dim_alignment = 0;
  NPU_RECORD(LoweredActivationShape, axis_size_map, partition_ndim, last_dim_alignment)

  // Sets last_dim_alignment to the MAC width and checks the partitions; fewer
  // than three partition axes stop.
  static Result<LoweredActivationShape> new_checked(AxisSizeMap map, std::uint64_t partition_ndim);

  Result<void> validate_partitions() const;
  Result<LoweredActivationShape> reordered_nhocohcw() const;
  Result<LoweredActivationShape> reordered_nhocohwc() const;

  std::size_t ndim() const { return axis_size_map.len(); }
  std::uint64_t batch() const;
  std::uint64_t outer_partitions() const;
  std::uint64_t inner_partitions() const;
  Axis inner_partitions_axis() const;
  std::uint64_t group_partitions() const;
  bool has_group_partitions() const { return axis_size_map.contains(Axis::GroupOuter); }
  std::uint64_t in_slice_ndim() const;
  Result<Axis> first_in_slice_axis() const;
  Result<std::uint64_t> first_in_slice_size() const;
  AxisIndex slice_height_axis_index() const;
  AxisIndex width_axis_index() const;
  std::uint64_t width() const;
  std::uint64_t slice_height() const;
  std::uint64_t channel() const;
  std::uint64_t total_channel() const;
  std::uint64_t total_height() const;
  std::uint64_t aligned_channel() const;
  std::uint64_t aligned_width() const;
  // The aligned size of the innermost letter, the stored size of the others.
  std::optional<std::uint64_t> axis_size(Axis a) const;
  std::pair<Axis, std::uint64_t> size_at(AxisIndex index) const;
  std::uint64_t innermost_size() const;
  std::uint64_t aligned_innermost_size() const;
  std::uint64_t innermost_padding() const;
  std::uint64_t innermost_size_pow2() const;
  std::vector<std::uint64_t> aligned_sizes() const;
  std::vector<std::uint64_t> unaligned_sizes() const;
  std::vector<std::uint64_t> in_slice_sizes() const;
  std::pair<std::vector<Axis>, std::vector<std::uint64_t>> in_slice_axes_and_sizes() const;
  AxisSizeMap aligned_axis_size_map(std::size_t begin, std::size_t end) const;
  std::vector<std::pair<Axis, std::uint64_t>> in_slice_axis_sizes() const;
  std::uint64_t slice_volume() const;
  Result<std::uint64_t> inner_slice_volume() const;
  std::uint64_t aligned_volume(std::uint64_t factor) const;

  void set_batch(std::uint64_t n);
  void set_slice_height(std::uint64_t n);
  void set_width(std::uint64_t n);
  void set_channel(std::uint64_t n);
  void set_innermost_size(std::uint64_t n);

  LabeledShape to_labeled() const;
  void fold_group_partitions();
  BufferShape to_buffer_shape() const;
  // The edits that lay the contiguous projection of `labeled` out in this
  // layout: Pad C, Pad H, Split H, Split C, Pad G (with Go), Permute.
  std::vector<ProjectionEdit> lowering_edits(const LabeledShape& labeled) const;
};

// "A_[1x2x4x8x16x32] NxHoxCoxHxCxW(32)".
void npu_display(std::string& out, const LoweredActivationShape& s);

}  // namespace npu
