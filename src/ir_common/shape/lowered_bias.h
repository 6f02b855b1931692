#pragma once
// The device layouts of a convolution bias (`LoweredBiasShape`, spread over the
// slices like its activation) and of lookup tables (`LoweredTableShape`, read
// through the table ports).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ir_common/axis/axis.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

struct LoweredBiasShape {
  AxisSizeMap axis_size_map;
  std::uint64_t original_width = 0;
  std::uint64_t original_group = 0;
  std::uint64_t original_group_channels = 0;
  bool broadcasted = false;
  NPU_RECORD(LoweredBiasShape, axis_size_map, original_width, original_group,
             original_group_channels, broadcasted)

  static Result<LoweredBiasShape> new_checked(std::uint64_t outer_partitions, std::uint64_t groups,
                                              std::uint64_t group_channels,
                                              std::uint64_t width_partitions, std::uint64_t width,
                                              std::uint64_t width_alignment, bool use_ve_width,
                                              bool broadcasted);
  Result<void> check_partition_layout() const;

  std::uint64_t width() const;
  std::uint64_t height() const;
  std::uint64_t channel() const;
  std::uint64_t outer_partitions() const;
  std::uint64_t width_partitions() const;
  std::uint64_t group_partitions() const;
  void set_height_to_four();
};

// "B_{map}".
void npu_display(std::string& out, const LoweredBiasShape& s);

// How one axis of a labeled bias expands into lowered-bias axes.
std::vector<std::pair<Axis, std::uint64_t>> bias_axis_expansion_partitioned(
    const LoweredBiasShape& bias, Axis axis, std::uint64_t size, std::uint64_t width);
std::vector<std::pair<Axis, std::uint64_t>> bias_axis_expansion_channel(
    const LoweredBiasShape& bias, Axis axis, std::uint64_t size);
std::vector<std::pair<Axis, std::uint64_t>> bias_axis_expansion_given_channel(
    const LoweredBiasShape& bias, Axis axis, std::uint64_t size, std::uint64_t channel);

struct LoweredTableShape {
  AxisSizeMap axis_size_map;
  NPU_RECORD(LoweredTableShape, axis_size_map)

  // The full form W, Ho, H, Co, C, Wo, N, No of `table_count` tables of
  // `table_length` entries.
  static LoweredTableShape new_full(std::uint64_t table_length, std::uint64_t table_count);
  // The compact form No, Wo, H, W, checked.
  static Result<LoweredTableShape> from_compact_sizes(std::uint64_t no, std::uint64_t wo,
                                                      std::uint64_t h, std::uint64_t w);
  Result<LoweredTableShape> into_compact() &&;
  Result<void> check_partition_layout() const;

  std::uint64_t w_size() const;
  std::uint64_t ho_size() const;
  std::uint64_t h_size() const;
  std::uint64_t co_size() const;
  std::uint64_t c_size() const;
  std::uint64_t wo_size() const;
  std::uint64_t n_size() const;
  std::uint64_t no_size() const;
  std::uint64_t table_volume() const;
  std::uint64_t table_count() const;
};

// "B_{map}", the bias form.
void npu_display(std::string& out, const LoweredTableShape& s);

}  // namespace npu
