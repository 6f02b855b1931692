#include "ir_common/shape/lowered_bias.h"

#include <algorithm>

#include "config/global_config.h"
#include "ir_common/axis/arith.h"
#include "utils/core/checked.h"

namespace npu {

// ---- bias
// ----------------------------------------------------------------------------------------

Result<LoweredBiasShape> LoweredBiasShape::new_checked(
    std::uint64_t outer_partitions, std::uint64_t groups, std::uint64_t group_channels,
    std::uint64_t width_partitions, std::uint64_t width, std::uint64_t width_alignment,
    bool use_ve_width, bool broadcasted) {
  std::uint64_t c = use_ve_width ? config::global_config().ve_max_access_width : 1;
  std::uint64_t go = arith::next_pow2(groups);
  LoweredBiasShape b;
  std::uint64_t w = 1;
  if (broadcasted) {
    b.original_group_channels = width_partitions;
  } else {
    std::uint64_t rounded = arith::align_up(width, width_alignment);
    if (checked_rem(rounded, c) != 0)
      panic("assertion `left == right` failed\n  left: {}\n right: 0", rounded % c);
    w = rounded / c;
    b.original_group_channels = group_channels;
  }
  b.axis_size_map = AxisSizeMap{{Axis::HeightOuter, outer_partitions},
                                {Axis::GroupOuter, go},
                                {Axis::WidthOuter, width_partitions},
                                {Axis::Width, w},
                                {Axis::Height, 1},
                                {Axis::Channel, c}};
  b.original_width = width;
  b.original_group = groups;
  b.broadcasted = broadcasted;
  NPU_TRY(b.check_partition_layout());
  return b;
}

Result<void> LoweredBiasShape::check_partition_layout() const {
  std::uint64_t ho = outer_partitions();
  if (!arith::is_pow2(ho)) return fail("{}", disp(*this));
  std::uint64_t wo = width_partitions();
  if (!arith::is_pow2(wo)) return fail("{}", disp(*this));
  std::uint64_t g = group_partitions();
  std::uint64_t ns = config::global_config().num_slices;
  if (checked_mul(checked_mul(ho, g), wo) != ns)
    return fail("invalid partition layout ({} x {} x {}) for bias, should be same as {}", ho, g, wo,
                ns);
  return {};
}

std::uint64_t LoweredBiasShape::width() const {
  return axis_size_map.at(Axis::Width);
}
std::uint64_t LoweredBiasShape::height() const {
  return axis_size_map.at(Axis::Height);
}
std::uint64_t LoweredBiasShape::channel() const {
  return axis_size_map.at(Axis::Channel);
}
std::uint64_t LoweredBiasShape::outer_partitions() const {
  return axis_size_map.at(Axis::HeightOuter);
}
std::uint64_t LoweredBiasShape::width_partitions() const {
  return axis_size_map.at(Axis::WidthOuter);
}
std::uint64_t LoweredBiasShape::group_partitions() const {
  return arith::next_pow2(original_group);
}
void LoweredBiasShape::set_height_to_four() {
  *unwrap(axis_size_map.get_mut(Axis::Height)) = 4;
}

void npu_display(std::string& out, const LoweredBiasShape& s) {
  out += "B_";
  npu_display(out, s.axis_size_map);
}

std::vector<std::pair<Axis, std::uint64_t>> bias_axis_expansion_partitioned(
    const LoweredBiasShape& bias, Axis axis, std::uint64_t size, std::uint64_t width) {
  if (axis == Axis::Width)
    return {{Axis::WidthOuter, bias.width_partitions()}, {Axis::Width, width}};
  if (axis == Axis::Group) return {{Axis::GroupOuter, bias.group_partitions()}};
  return {{axis, size}};
}

std::vector<std::pair<Axis, std::uint64_t>> bias_axis_expansion_channel(
    const LoweredBiasShape& bias, Axis axis, std::uint64_t size) {
  if (axis == Axis::Width) return {{Axis::Width, bias.width()}, {Axis::Channel, bias.channel()}};
  return {{axis, size}};
}

std::vector<std::pair<Axis, std::uint64_t>> bias_axis_expansion_given_channel(
    const LoweredBiasShape& bias, Axis axis, std::uint64_t size, std::uint64_t channel) {
  if (axis == Axis::Width) return {{Axis::Width, bias.width()}, {Axis::Channel, channel}};
  return {{axis, size}};
}

// ---- lookup tables -----------------------------------------------------------------------------

LoweredTableShape LoweredTableShape::new_full(std::uint64_t table_length,
                                              std::uint64_t table_count) {
  const auto& cfg = config::global_config();
  std::uint64_t ns = cfg.num_slices, ports = cfg.num_table_ports, f = cfg.fetch_network_width;
  std::uint64_t m = std::min(ports, ns);
  std::uint64_t d = checked_div(ports, m);
  std::uint64_t g = std::min(table_count, checked_div(ns, m));
  std::uint64_t c = checked_div(table_count, g);
  std::uint64_t o = checked_div(std::min(ns, checked_div(table_length, f)), checked_mul(m, g));
  std::uint64_t r = arith::product({m, d, checked_mul(g, c), o});
  std::uint64_t n = checked_div(table_length, checked_mul(f, r));
  std::uint64_t no = checked_div(ns, arith::product({m, g, o}));
  LoweredTableShape t;
  t.axis_size_map = AxisSizeMap{
      {Axis::Width, f},   {Axis::HeightOuter, m}, {Axis::Height, d}, {Axis::ChannelOuter, g},
      {Axis::Channel, c}, {Axis::WidthOuter, o},  {Axis::Batch, n},  {Axis::BatchOuter, no}};
  return t;
}

Result<LoweredTableShape> LoweredTableShape::from_compact_sizes(std::uint64_t no, std::uint64_t wo,
                                                                std::uint64_t h, std::uint64_t w) {
  LoweredTableShape t;
  t.axis_size_map = AxisSizeMap{
      {Axis::BatchOuter, no}, {Axis::WidthOuter, wo}, {Axis::Height, h}, {Axis::Width, w}};
  NPU_TRY(t.check_partition_layout());
  return t;
}

Result<LoweredTableShape> LoweredTableShape::into_compact() && {
  return from_compact_sizes(no_size(), arith::product({wo_size(), co_size(), ho_size()}),
                            arith::product({n_size(), c_size(), h_size()}), w_size());
}

Result<void> LoweredTableShape::check_partition_layout() const {
  std::uint64_t no = no_size();
  if (!arith::is_pow2(no)) return fail("{}", disp(*this));
  std::uint64_t wo = wo_size();
  if (!arith::is_pow2(wo)) return fail("{}", disp(*this));
  std::uint64_t ns = config::global_config().num_slices;
  if (checked_mul(no, wo) != ns)
    return fail("invalid partition layout ({} x {}) for table, should be same as {}", no, wo, ns);
  return {};
}

std::uint64_t LoweredTableShape::w_size() const {
  return axis_size_map.at(Axis::Width);
}
std::uint64_t LoweredTableShape::ho_size() const {
  return axis_size_map.at(Axis::HeightOuter);
}
std::uint64_t LoweredTableShape::h_size() const {
  return axis_size_map.at(Axis::Height);
}
std::uint64_t LoweredTableShape::co_size() const {
  return axis_size_map.at(Axis::ChannelOuter);
}
std::uint64_t LoweredTableShape::c_size() const {
  return axis_size_map.at(Axis::Channel);
}
std::uint64_t LoweredTableShape::wo_size() const {
  return axis_size_map.at(Axis::WidthOuter);
}
std::uint64_t LoweredTableShape::n_size() const {
  return axis_size_map.at(Axis::Batch);
}
std::uint64_t LoweredTableShape::no_size() const {
  return axis_size_map.at(Axis::BatchOuter);
}
std::uint64_t LoweredTableShape::table_volume() const {
  return checked_mul(h_size(), w_size());
}
std::uint64_t LoweredTableShape::table_count() const {
  const auto& cfg = config::global_config();
  std::uint64_t total = arith::product({wo_size(), h_size(), w_size()});
  return checked_div(checked_div<std::uint64_t>(total, cfg.num_table_ports),
                     std::uint64_t{config::Config::lookup_table_size()});
}

void npu_display(std::string& out, const LoweredTableShape& s) {
  out += "B_";
  npu_display(out, s.axis_size_map);
}

}  // namespace npu
