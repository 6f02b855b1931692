#pragma once
// The device layout of a convolution filter: how its output and input channels
// are spread over the slices and register-file slices, how it is cut for the
// dot-product engine, and the group and broadcast settings of the convolution.

#include <cstdint>
#include <string>
#include <utility>

#include "ir_common/axis/axis.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

struct LabeledShape;

enum class FilterLayout : std::uint8_t { BatchPartitioned, ChannelPartitioned };
NPU_ENUM(FilterLayout, BatchPartitioned, ChannelPartitioned)

struct LoweredFilterShape {
  AxisSizeMap axis_size_map;
  FilterLayout filter_layout = FilterLayout::BatchPartitioned;
  std::uint64_t reg_slices = 0;
  std::uint64_t reg_slice_out_slices = 0;
  std::uint64_t reg_slice_out_slice_batch = 0;
  std::uint64_t dpe_slice_original_batch = 0;
  std::uint64_t dpe_slice_channel_outer = 0;
  std::uint64_t dpe_slice_channel_inner = 0;
  std::uint64_t dpe_slice_height = 0;
  std::uint64_t dpe_slice_width = 0;
  std::uint64_t width_dilation = 0;
  std::uint64_t original_groups = 0;
  std::uint64_t original_groups_join = 0;
  std::uint64_t original_groups_fork = 0;
  bool hw_broadcasted = false;
  bool dp_channel_last = false;
  bool batch_last = false;
  bool height_reuse = false;
  std::uint64_t last_dim_packer_inner_size = 0;
  std::uint64_t reg_slice_out_slice_diag_broadcasted = 0;
  NPU_RECORD(LoweredFilterShape, axis_size_map, filter_layout, reg_slices, reg_slice_out_slices,
             reg_slice_out_slice_batch, dpe_slice_original_batch, dpe_slice_channel_outer,
             dpe_slice_channel_inner, dpe_slice_height, dpe_slice_width, width_dilation,
             original_groups, original_groups_join, original_groups_fork, hw_broadcasted,
             dp_channel_last, batch_last, height_reuse, last_dim_packer_inner_size,
             reg_slice_out_slice_diag_broadcasted)

  // ---- construction ----
  static Result<LoweredFilterShape> channel_partitioned(std::uint64_t partitions,
                                                        std::uint64_t dpe_out_slices,
                                                        std::uint64_t reg_slices,
                                                        std::uint64_t filter_batch,
                                                        std::uint64_t channel_inner,
                                                        std::uint64_t height, std::uint64_t width);
  static Result<LoweredFilterShape> batch_partitioned(std::uint64_t partitions,
                                                      std::uint64_t reg_slices,
                                                      std::uint64_t filter_batch,
                                                      std::uint64_t channel_outer,
                                                      std::uint64_t channel_inner,
                                                      std::uint64_t height, std::uint64_t width);
  Result<void> check_partition_layout() const;

  // ---- builders ----
  Result<LoweredFilterShape> with_original_groups(std::uint64_t groups, std::uint64_t join,
                                                  std::uint64_t fork) &&;
  Result<LoweredFilterShape> with_hw_broadcasted(bool flag) &&;
  Result<LoweredFilterShape> with_batch_last(bool flag) &&;
  Result<LoweredFilterShape> with_dp_channel_last(bool flag) &&;
  Result<LoweredFilterShape> with_reg_slice_out_slice_diag_broadcasted(std::uint64_t n) &&;
  LoweredFilterShape with_width_dilation(std::uint64_t n) &&;
  LoweredFilterShape with_height_reuse(bool flag) &&;
  LoweredFilterShape with_last_dim_packer_inner_size(std::uint64_t n) &&;
  Result<void> fold_kernel_into_channel();
  // Recomputes the stored Wo after a change.
  Result<void> refresh_wo();

  // ---- derived counts ----
  std::uint64_t outer_partitions() const;
  std::uint64_t inner_partitions() const;
  std::uint64_t reg_slice_axis_size() const;
  std::uint64_t fetch_volume() const;
  std::uint64_t channel_partitions() const;
  std::uint64_t channel() const;
  std::uint64_t reg_slice_out_slice_diag_broadcast() const;
  std::uint64_t packer_inner_size() const;
  std::uint64_t group_partitions() const;
  std::uint64_t group_join_partitions() const;
  std::uint64_t group_fork_partitions() const;
  Axis partition_axis() const;
  std::uint64_t stored_batch() const;
  std::uint64_t batch_rows() const;
  std::uint64_t total_batch() const;
  std::uint64_t aligned_channel_inner() const;
  std::uint64_t stored_channel() const;
  std::uint64_t row_batch() const;
  std::uint64_t kernel_volume() const;
  std::uint64_t broadcast_factor() const;
  std::uint64_t unique_kernel_volume() const;
  std::uint64_t slice_volume() const;
  Result<std::uint64_t> last_dim_padding(const AxisSizeMap& labeled,
                                         std::pair<std::uint64_t, std::uint64_t> factors) const;

  // ---- logical view ----
  AxisSizeMap logical_axis_size_map() const;
  AxisSizeMap sliced_logical_axis_size_map() const;
  LabeledShape to_labeled() const;
};

// "F_{map}\n{logical map}\nreg_slices: {}".
void npu_display(std::string& out, const LoweredFilterShape& s);

}  // namespace npu
