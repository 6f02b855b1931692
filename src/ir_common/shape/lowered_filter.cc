#include "ir_common/shape/lowered_filter.h"

#include <algorithm>

#include "alu/window.h"
#include "config/global_config.h"
#include "ir_common/axis/arith.h"
#include "ir_common/shape/labeled_shape.h"
#include "utils/core/checked.h"

namespace npu {

namespace {

std::uint64_t mac_width() {
  return config::global_config().mac_width;
}
std::uint64_t num_slices() {
  return config::global_config().num_slices;
}
std::uint64_t aligned_fetch_network_width() {
  return config::global_config().aligned_fetch_network_width();
}

LoweredFilterShape base_filter(std::uint64_t partitions, std::uint64_t reg_slices,
                               std::uint64_t volume) {
  std::uint64_t ho = checked_div(num_slices(), partitions);
  std::uint64_t afw = aligned_fetch_network_width();
  std::uint64_t wo = arith::div_ceil(volume, checked_mul(afw, ho));
  LoweredFilterShape f;
  f.axis_size_map = AxisSizeMap{{Axis::HeightOuter, ho},          {Axis::GroupOuter, 1},
                                {Axis::ChannelOuter, partitions}, {Axis::BatchOuter, reg_slices},
                                {Axis::WidthOuter, wo},           {Axis::Width, afw}};
  f.reg_slices = reg_slices;
  f.width_dilation = 1;
  f.original_groups = 1;
  f.original_groups_join = 1;
  f.original_groups_fork = 1;
  f.reg_slice_out_slice_diag_broadcasted = 1;
  f.last_dim_packer_inner_size = mac_width();
  return f;
}

}  // namespace

// ---- construction --------------------------------------------------------------------------

Result<LoweredFilterShape> LoweredFilterShape::channel_partitioned(
    std::uint64_t partitions, std::uint64_t dpe_out_slices, std::uint64_t reg_slices,
    std::uint64_t filter_batch, std::uint64_t channel_inner, std::uint64_t height,
    std::uint64_t width) {
  if (checked_rem(dpe_out_slices, reg_slices) != 0)
    return fail("dpe_out_slices({}) % reg_slices({}) == 0", dpe_out_slices, reg_slices);
  std::uint64_t rsos = dpe_out_slices / reg_slices;
  std::uint64_t batch = arith::div_ceil(filter_batch, dpe_out_slices);
  std::uint64_t volume = arith::product(
      std::initializer_list<std::uint64_t>{rsos, batch, channel_inner, height, width});
  LoweredFilterShape f = base_filter(partitions, reg_slices, volume);
  f.filter_layout = FilterLayout::ChannelPartitioned;
  f.reg_slice_out_slices = rsos;
  f.reg_slice_out_slice_batch = batch;
  f.dpe_slice_original_batch = filter_batch;
  f.dpe_slice_channel_outer = 1;
  f.dpe_slice_channel_inner = channel_inner;
  f.dpe_slice_height = height;
  f.dpe_slice_width = width;
  NPU_TRY(f.check_partition_layout());
  return f;
}

Result<LoweredFilterShape> LoweredFilterShape::batch_partitioned(
    std::uint64_t partitions, std::uint64_t reg_slices, std::uint64_t filter_batch,
    std::uint64_t channel_outer, std::uint64_t channel_inner, std::uint64_t height,
    std::uint64_t width) {
  if (checked_rem(filter_batch, reg_slices) != 0)
    return fail("TODO: this is too strict. it should be removed. issue: #1465 ({} % {} == 0)",
                filter_batch, reg_slices);
  std::uint64_t batch = arith::div_ceil(filter_batch, reg_slices);
  std::uint64_t volume = arith::product(
      std::initializer_list<std::uint64_t>{channel_outer, batch, channel_inner, height, width});
  LoweredFilterShape f = base_filter(partitions, reg_slices, volume);
  f.filter_layout = FilterLayout::BatchPartitioned;
  f.reg_slice_out_slices = 1;
  f.reg_slice_out_slice_batch = batch;
  f.dpe_slice_original_batch = filter_batch;
  f.dpe_slice_channel_outer = channel_outer;
  f.dpe_slice_channel_inner = channel_inner;
  f.dpe_slice_height = height;
  f.dpe_slice_width = width;
  NPU_TRY(f.check_partition_layout());
  return f;
}

Result<void> LoweredFilterShape::check_partition_layout() const {
  std::uint64_t ho = axis_size_map.at(Axis::HeightOuter);
  std::uint64_t co = axis_size_map.at(Axis::ChannelOuter);
  if (!arith::is_pow2(ho)) return fail("{}", disp(*this));
  if (!arith::is_pow2(co)) return fail("{}", disp(*this));
  std::uint64_t g = group_partitions();
  std::uint64_t ns = num_slices();
  if (checked_mul(checked_mul(ho, g), co) != ns)
    return fail("partition layout ({} x {} x {}) for filter is invalid, which should be same as {}",
                ho, g, co, ns);
  return {};
}

// ---- builders ---------------------------------------------------------------------------------

Result<LoweredFilterShape> LoweredFilterShape::with_original_groups(std::uint64_t groups,
                                                                    std::uint64_t join,
                                                                    std::uint64_t fork) && {
  if (!(fork == 1 || reg_slices <= fork))
    return fail("original_groups_fork == 1 || self.reg_slices({}) <= original_groups_fork({})",
                reg_slices, fork);
  original_groups_join = join;
  original_groups_fork = fork;
  original_groups = groups;
  if (groups < 2) return std::move(*this);
  std::uint64_t g = arith::next_pow2(groups);
  std::uint64_t* ho = NPU_TRY(axis_size_map.get_mut(Axis::HeightOuter));
  std::uint64_t* go = NPU_TRY(axis_size_map.get_mut(Axis::GroupOuter));
  *ho = *ho / g;
  *go = g;
  NPU_TRY(refresh_wo());
  return std::move(*this);
}

Result<LoweredFilterShape> LoweredFilterShape::with_hw_broadcasted(bool flag) && {
  hw_broadcasted = flag;
  if (flag) NPU_TRY(refresh_wo());
  return std::move(*this);
}

Result<LoweredFilterShape> LoweredFilterShape::with_batch_last(bool flag) && {
  batch_last = flag;
  if (flag) NPU_TRY(refresh_wo());
  return std::move(*this);
}

Result<LoweredFilterShape> LoweredFilterShape::with_dp_channel_last(bool flag) && {
  dp_channel_last = flag;
  if (flag) NPU_TRY(refresh_wo());
  return std::move(*this);
}

Result<LoweredFilterShape> LoweredFilterShape::with_reg_slice_out_slice_diag_broadcasted(
    std::uint64_t n) && {
  reg_slice_out_slice_diag_broadcasted = n;
  if (n >= 2) NPU_TRY(refresh_wo());
  return std::move(*this);
}

LoweredFilterShape LoweredFilterShape::with_width_dilation(std::uint64_t n) && {
  width_dilation = n;
  return std::move(*this);
}
LoweredFilterShape LoweredFilterShape::with_height_reuse(bool flag) && {
  height_reuse = flag;
  return std::move(*this);
}
LoweredFilterShape LoweredFilterShape::with_last_dim_packer_inner_size(std::uint64_t n) && {
  last_dim_packer_inner_size = n;
  return std::move(*this);
}

Result<void> LoweredFilterShape::fold_kernel_into_channel() {
  dpe_slice_channel_inner = arith::product(std::initializer_list<std::uint64_t>{
      dpe_slice_channel_inner, dpe_slice_height, dpe_slice_width});
  dpe_slice_height = 1;
  dpe_slice_width = 1;
  return refresh_wo();
}

Result<void> LoweredFilterShape::refresh_wo() {
  std::uint64_t e = checked_mul(
      reg_slice_out_slices,
      stored_batch() / std::max<std::uint64_t>(reg_slice_out_slice_diag_broadcasted, 1));
  std::uint64_t l = checked_div(kernel_volume(), broadcast_factor());
  std::uint64_t* wo = NPU_TRY(axis_size_map.get_mut(Axis::WidthOuter));
  std::uint64_t d = checked_mul(aligned_fetch_network_width(), axis_size_map.at(Axis::HeightOuter));
  *wo = arith::div_ceil(checked_mul(e, l), d);
  return {};
}

// ---- derived counts ----------------------------------------------------------------------------

std::uint64_t LoweredFilterShape::outer_partitions() const {
  return axis_size_map.at(Axis::HeightOuter);
}
std::uint64_t LoweredFilterShape::inner_partitions() const {
  return axis_size_map.at(Axis::ChannelOuter);
}
std::uint64_t LoweredFilterShape::reg_slice_axis_size() const {
  return axis_size_map.at(Axis::BatchOuter);
}
std::uint64_t LoweredFilterShape::fetch_volume() const {
  return checked_mul(axis_size_map.at(Axis::WidthOuter), axis_size_map.at(Axis::Width));
}
std::uint64_t LoweredFilterShape::channel_partitions() const {
  return filter_layout == FilterLayout::ChannelPartitioned ? inner_partitions() : 1;
}
std::uint64_t LoweredFilterShape::channel() const {
  return checked_mul(dpe_slice_channel_outer, dpe_slice_channel_inner);
}
std::uint64_t LoweredFilterShape::reg_slice_out_slice_diag_broadcast() const {
  return reg_slice_out_slice_diag_broadcasted == 0 ? 1 : reg_slice_out_slice_diag_broadcasted;
}
std::uint64_t LoweredFilterShape::packer_inner_size() const {
  return last_dim_packer_inner_size == 0 ? mac_width() : last_dim_packer_inner_size;
}
std::uint64_t LoweredFilterShape::group_partitions() const {
  return arith::next_pow2(original_groups);
}
std::uint64_t LoweredFilterShape::group_join_partitions() const {
  return arith::next_pow2(original_groups_join);
}
std::uint64_t LoweredFilterShape::group_fork_partitions() const {
  return arith::next_pow2(original_groups_fork);
}
Axis LoweredFilterShape::partition_axis() const {
  return filter_layout == FilterLayout::BatchPartitioned ? Axis::BatchOuter : Axis::ChannelOuter;
}
std::uint64_t LoweredFilterShape::stored_batch() const {
  return batch_last ? arith::align_up(reg_slice_out_slice_batch, mac_width())
                    : reg_slice_out_slice_batch;
}
std::uint64_t LoweredFilterShape::batch_rows() const {
  return batch_last ? arith::div_ceil(reg_slice_out_slice_batch, mac_width()) : 1;
}
std::uint64_t LoweredFilterShape::total_batch() const {
  return checked_mul(checked_mul(reg_slice_out_slices, reg_slices), stored_batch());
}
std::uint64_t LoweredFilterShape::aligned_channel_inner() const {
  if (!dp_channel_last) return dpe_slice_channel_inner;
  std::uint64_t unit = std::min(arith::next_pow2(dpe_slice_channel_inner), mac_width());
  return arith::align_up(dpe_slice_channel_inner, unit);
}
std::uint64_t LoweredFilterShape::stored_channel() const {
  return checked_mul(dpe_slice_channel_outer, aligned_channel_inner());
}
std::uint64_t LoweredFilterShape::row_batch() const {
  if (!batch_last) return reg_slice_out_slice_batch;
  return checked_div(arith::align_up(reg_slice_out_slice_batch, mac_width()),
                     arith::div_ceil(reg_slice_out_slice_batch, mac_width()));
}
std::uint64_t LoweredFilterShape::kernel_volume() const {
  return arith::product(std::initializer_list<std::uint64_t>{
      dpe_slice_channel_outer, aligned_channel_inner(), dpe_slice_height, dpe_slice_width});
}
std::uint64_t LoweredFilterShape::broadcast_factor() const {
  std::uint64_t hw = 1;
  if (hw_broadcasted) {
    AxisSizeMap logical = logical_axis_size_map();
    hw = checked_mul(logical.at(Axis::Height), logical.at(Axis::Width));
  }
  return checked_mul(hw, std::max<std::uint64_t>(reg_slice_out_slice_diag_broadcasted, 1));
}
std::uint64_t LoweredFilterShape::unique_kernel_volume() const {
  return checked_div(kernel_volume(), broadcast_factor());
}
std::uint64_t LoweredFilterShape::slice_volume() const {
  std::uint64_t b =
      stored_batch() / std::max<std::uint64_t>(reg_slice_out_slice_diag_broadcasted, 1);
  return checked_mul(checked_mul(reg_slice_out_slices, b), unique_kernel_volume());
}

Result<std::uint64_t> LoweredFilterShape::last_dim_padding(
    const AxisSizeMap& labeled, std::pair<std::uint64_t, std::uint64_t> factors) const {
  if (dp_channel_last) return aligned_channel_inner() - dpe_slice_channel_inner;
  if (batch_last) return 0;
  std::uint64_t w = NPU_TRY(labeled.get(Axis::Width));
  std::uint64_t k = alu::dilated_kernel_size(w, width_dilation);
  return checked_mul(checked_sub(dpe_slice_width, k), factors.second);
}

// ---- logical view -------------------------------------------------------------------------------

AxisSizeMap LoweredFilterShape::logical_axis_size_map() const {
  using enum Axis;
  std::uint64_t co = axis_size_map.at(ChannelOuter), no = axis_size_map.at(BatchOuter);
  std::uint64_t b = stored_batch(), h = dpe_slice_height, w = dpe_slice_width;
  bool by_channel = filter_layout == FilterLayout::ChannelPartitioned;
  AxisSizeMap m{{GroupOuter, group_partitions()}};
  auto add = [&](std::initializer_list<std::pair<Axis, std::uint64_t>> entries) {
    for (const auto& [a, s] : entries) m.insert(a, s);
  };
  if (dp_channel_last) {
    if (by_channel) {
      add({{ChannelOuter, co},
           {WidthOuter, no},
           {BatchOuter, reg_slice_out_slices},
           {Batch, b},
           {Height, h},
           {Width, w},
           {Channel, stored_channel()}});
    } else {
      add({{BatchOuter, co},
           {WidthOuter, no},
           {Batch, b},
           {ChannelOuter, dpe_slice_channel_outer},
           {Height, h},
           {Width, w},
           {Channel, aligned_channel_inner()}});
    }
  } else if (batch_last) {
    if (by_channel) panic("not implemented: not supported yet");
    add({{BatchOuter, co},
         {WidthOuter, no},
         {ChannelOuter, arith::div_ceil(reg_slice_out_slice_batch, mac_width())},
         {Channel, channel()},
         {Height, h},
         {Width, w},
         {Batch, row_batch()}});
  } else if (by_channel) {
    add({{ChannelOuter, co},
         {WidthOuter, no},
         {BatchOuter, reg_slice_out_slices},
         {Batch, reg_slice_out_slice_batch},
         {Channel, channel()},
         {Height, h},
         {Width, w}});
  } else {
    add({{BatchOuter, co},
         {WidthOuter, no},
         {Batch, reg_slice_out_slice_batch},
         {ChannelOuter, dpe_slice_channel_outer},
         {Channel, dpe_slice_channel_inner},
         {Height, h},
         {Width, w}});
  }
  return m;
}

AxisSizeMap LoweredFilterShape::sliced_logical_axis_size_map() const {
  AxisSizeMap m{{Axis::HeightOuter, axis_size_map.at(Axis::HeightOuter)}};
  for (const auto& [a, s] : logical_axis_size_map()) m.insert(a, s);
  return m;
}

LabeledShape LoweredFilterShape::to_labeled() const {
  LabeledShape s(logical_axis_size_map());
  s.filter_hw_broadcasted = hw_broadcasted;
  s.filter_diag_broadcasted = reg_slice_out_slice_diag_broadcasted > 1;
  return s;
}

void npu_display(std::string& out, const LoweredFilterShape& s) {
  out += "F_";
  npu_display(out, s.axis_size_map);
  out += '\n';
  npu_display(out, s.logical_axis_size_map());
  out += "\nreg_slices: ";
  out += std::to_string(s.reg_slices);
}

}  // namespace npu
