#include "ir_common/shape/labeled_shape.h"

#include <fmt/ranges.h>

#include <algorithm>

#include "alu/window.h"
#include "utils/core/checked.h"

namespace npu {

namespace {

LabeledShape from_order(const AxisMap& order, std::span<const std::uint64_t> sizes) {
  LabeledShape s;
  s.axis_size_map.inner.reserve(sizes.size());
  for (std::size_t i = 0; i < sizes.size() && i < order.len(); ++i)
    s.axis_size_map.insert(order[i], sizes[i]);
  return s;
}

Result<LabeledShape> from_list(const AxisMap& order, std::vector<std::uint64_t> sizes) {
  if (sizes.size() != 4) return fail("sizes should be 4.");
  return from_order(order, sizes);
}

bool has_order(const AxisSizeMap& m, const AxisMap& order) {
  if (m.len() != order.len()) return false;
  for (std::size_t i = 0; i < order.len(); ++i)
    if (m.inner.at_position(i).first != order[i]) return false;
  return true;
}

}  // namespace

LabeledShape LabeledShape::from_dims(std::span<const std::uint64_t> dims) {
  if (dims.size() > 4) panic("the length of `dims` should be at most 4.");
  LabeledShape s;
  s.axis_size_map.inner.reserve(dims.size());
  std::size_t n = dims.size();
  for (std::size_t i = 0; i < n; ++i) s.axis_size_map.insert(all_axes()[n - 1 - i], dims[i]);
  return s;
}

LabeledShape LabeledShape::nhwc(std::uint64_t n, std::uint64_t h, std::uint64_t w,
                                std::uint64_t c) {
  const std::uint64_t sizes[] = {n, h, w, c};
  return from_order(nhwc_axes(), sizes);
}
LabeledShape LabeledShape::nchw(std::uint64_t n, std::uint64_t c, std::uint64_t h,
                                std::uint64_t w) {
  const std::uint64_t sizes[] = {n, c, h, w};
  return from_order(nchw_axes(), sizes);
}
LabeledShape LabeledShape::chwn(std::uint64_t c, std::uint64_t h, std::uint64_t w,
                                std::uint64_t n) {
  const std::uint64_t sizes[] = {c, h, w, n};
  return from_order(chwn_axes(), sizes);
}
LabeledShape LabeledShape::nhcw(std::uint64_t n, std::uint64_t h, std::uint64_t c,
                                std::uint64_t w) {
  const std::uint64_t sizes[] = {n, h, c, w};
  return from_order(nhcw_axes(), sizes);
}
Result<LabeledShape> LabeledShape::nhwc(std::vector<std::uint64_t> sizes) {
  return from_list(nhwc_axes(), std::move(sizes));
}
Result<LabeledShape> LabeledShape::nchw(std::vector<std::uint64_t> sizes) {
  return from_list(nchw_axes(), std::move(sizes));
}
Result<LabeledShape> LabeledShape::chwn(std::vector<std::uint64_t> sizes) {
  return from_list(chwn_axes(), std::move(sizes));
}

Result<LabeledShape> LabeledShape::from_tagged_axes(std::span<const AxisTagSize> entries) {
  LabeledShape s;
  for (const AxisTagSize& e : entries) {
    Axis axis = NPU_TRY(axis_from_str(e.tag.label_text()));
    s.axis_size_map.insert(axis_inner(axis), e.size);
  }
  return s;
}

Result<LabeledShape> LabeledShape::common_shape(const LabeledShape& a, const LabeledShape& b) {
  auto sorted = [](const AxisSizeMap& m) {
    auto entries = m.inner.entries();
    std::sort(entries.begin(), entries.end());
    return entries;
  };
  auto ea = sorted(a.axis_size_map), eb = sorted(b.axis_size_map);
  if (ea.size() != eb.size())
    panic("assertion `left == right` failed\n  left: {}\n right: {}", ea.size(), eb.size());
  LabeledShape out;
  for (std::size_t i = 0; i < ea.size(); ++i) {
    if (ea[i].first != eb[i].first) return fail("invalid axis match");
    out.axis_size_map.insert(ea[i].first, std::min(ea[i].second, eb[i].second));
  }
  return out;
}

bool LabeledShape::is_nchw() const {
  return has_order(axis_size_map, nchw_axes());
}
bool LabeledShape::is_ngchw() const {
  return has_order(axis_size_map, ngchw_axes());
}
bool LabeledShape::is_nhwc() const {
  return has_order(axis_size_map, nhwc_axes());
}
bool LabeledShape::is_nhwgc() const {
  return has_order(axis_size_map, nhwgc_axes());
}
bool LabeledShape::is_nhcw() const {
  return has_order(axis_size_map, nhcw_axes());
}
bool LabeledShape::is_nhgcw() const {
  return has_order(axis_size_map, nhgcw_axes());
}

Result<LabeledShape> LabeledShape::into_groups_shape(std::uint64_t groups) const {
  std::uint64_t c = NPU_TRY(axis_size_map.get(Axis::Channel));
  if (checked_rem(c, groups) != 0) return fail("self.channel({})? % groups({}) == 0", c, groups);
  const AxisMap* order = nullptr;
  if (is_nhcw()) {
    order = &nhgcw_axes();
  } else if (is_nhwc()) {
    order = &nhwgc_axes();
  } else if (is_nchw()) {
    order = &ngchw_axes();
  } else if (axis_size_map.contains(Axis::Group)) {
    return *this;
  } else {
    return fail("not supported into_groups_shape");
  }
  AxisSizeMap m = axis_size_map;
  m.insert(Axis::Group, groups);
  m.insert(Axis::Channel, c / groups);
  LabeledShape out = *this;
  out.axis_size_map = unwrap(m.transpose(*order));
  return out;
}

Result<LabeledShape> LabeledShape::into_implicit_groups_shape() const {
  std::uint64_t g = axis_size_map.find(Axis::Group).value_or(1);
  std::uint64_t c = NPU_TRY(axis_size_map.get(Axis::Channel));
  bool has_group = axis_size_map.contains(Axis::Group);
  if (has_group && !is_nhgcw() && !is_nhwgc() && !is_ngchw())
    return fail("{} is not supported into_implicit_groups_shape", dbg(*this));
  LabeledShape out = *this;
  out.axis_size_map.insert(Axis::Channel, checked_mul(g, c));
  out.axis_size_map.remove(Axis::Group);
  return out;
}

namespace {

// The output length of one spatial axis of a convolution over `size` inputs.
std::uint64_t conv_axis_size(std::uint64_t size, std::uint64_t kernel, std::uint64_t stride,
                             const GeneralPadding& padding, std::uint64_t dilation) {
  std::uint64_t padded = checked_add(checked_add(size, padding.begin), padding.end);
  return alu::sliding_window_output_size(padded, kernel, stride, dilation);
}

// The output length of one spatial axis of a transposed convolution over
// `size` inputs.
std::uint64_t conv_transpose_axis_size(std::uint64_t size, std::uint64_t kernel,
                                       std::uint64_t stride, const GeneralPadding& padding,
                                       std::uint64_t dilation) {
  std::uint64_t full = alu::sliding_window_input_size(size, kernel, stride, dilation).first;
  return checked_sub(checked_sub(full, padding.begin), padding.end);
}

using AxisSize = std::uint64_t (*)(std::uint64_t size, std::uint64_t kernel, std::uint64_t stride,
                                   const GeneralPadding& padding, std::uint64_t dilation);

// The shape with the height and the width resized by `axis_size` and
// `out_channels` channels; fails when an axis of the three is missing.
Result<LabeledShape> resize_height_width(const LabeledShape& in, AxisSize axis_size,
                                         const HeightWidth& kernel, std::uint64_t out_channels,
                                         const HeightWidth& stride, const Padding& padding,
                                         const HeightWidth& dilation) {
  std::uint64_t h = NPU_TRY(in.axis_size_map.get(Axis::Height));
  std::uint64_t w = NPU_TRY(in.axis_size_map.get(Axis::Width));
  NPU_TRY(in.axis_size_map.get(Axis::Channel));  // replaced below, but it must be there
  std::uint64_t out_h =
      axis_size(h, kernel.height, stride.height, {padding.top, padding.bottom}, dilation.height);
  std::uint64_t out_w =
      axis_size(w, kernel.width, stride.width, {padding.left, padding.right}, dilation.width);
  LabeledShape out = in;
  out.axis_size_map.insert(Axis::Height, out_h);
  out.axis_size_map.insert(Axis::Width, out_w);
  out.axis_size_map.insert(Axis::Channel, out_channels);
  return out;
}

}  // namespace

Result<LabeledShape> LabeledShape::conv_output_shape(const HeightWidth& kernel,
                                                     std::uint64_t out_channels,
                                                     const HeightWidth& stride,
                                                     const Padding& padding,
                                                     const HeightWidth& dilation) const {
  LabeledShape out = NPU_TRY(
      resize_height_width(*this, conv_axis_size, kernel, out_channels, stride, padding, dilation));
  out.axis_size_map.remove(Axis::Group);
  return out;
}

Result<LabeledShape> LabeledShape::conv_transpose_output_shape(const HeightWidth& kernel,
                                                               std::uint64_t out_channels,
                                                               const HeightWidth& stride,
                                                               const Padding& padding,
                                                               const HeightWidth& dilation) const {
  return resize_height_width(*this, conv_transpose_axis_size, kernel, out_channels, stride, padding,
                             dilation);
}

// ---- UnlabeledShape ------------------------------------------------------------

namespace {

template <typename T>
const T& at(std::span<const T> list, std::size_t i) {
  check_index(i, list.size());
  return list[i];
}

}  // namespace

void UnlabeledShape::permute(std::span<const std::uint64_t> permutation) {
  if (permutation.size() != sizes.size())
    panic("assertion `left == right` failed: {}: {}", dbg(*this),
          dbg(std::vector(permutation.begin(), permutation.end())));
  std::vector<std::uint64_t> out;
  out.reserve(sizes.size());
  for (std::uint64_t p : permutation) out.push_back(at(std::span<const std::uint64_t>(sizes), p));
  sizes = std::move(out);
}

namespace {

// The shape with channel count `out_channels` and every axis after the
// channels resized by `axis_size`.
UnlabeledShape resize_spatial(const UnlabeledShape& in, AxisSize axis_size,
                              std::span<const std::uint64_t> kernels, std::uint64_t out_channels,
                              std::span<const std::uint64_t> strides,
                              std::span<const GeneralPadding> paddings,
                              std::span<const std::uint64_t> dilations) {
  UnlabeledShape out = in;
  at(std::span<const std::uint64_t>(out.sizes), 1);
  out.sizes[1] = out_channels;
  for (std::size_t i = 2; i < out.sizes.size(); ++i) {
    const GeneralPadding& p = at(paddings, i - 2);
    out.sizes[i] =
        axis_size(out.sizes[i], at(kernels, i - 2), at(strides, i - 2), p, at(dilations, i - 2));
  }
  return out;
}

}  // namespace

UnlabeledShape UnlabeledShape::conv_output_shape(std::span<const std::uint64_t> kernels,
                                                 std::uint64_t out_channels,
                                                 std::span<const std::uint64_t> strides,
                                                 std::span<const GeneralPadding> paddings,
                                                 std::span<const std::uint64_t> dilations) const {
  return resize_spatial(*this, conv_axis_size, kernels, out_channels, strides, paddings, dilations);
}

UnlabeledShape UnlabeledShape::conv_transpose_output_shape(
    std::span<const std::uint64_t> kernels, std::uint64_t out_channels,
    std::span<const std::uint64_t> strides, std::span<const GeneralPadding> paddings,
    std::span<const std::uint64_t> dilations) const {
  return resize_spatial(*this, conv_transpose_axis_size, kernels, out_channels, strides, paddings,
                        dilations);
}

void npu_display(std::string& out, const UnlabeledShape& s) {
  out += fmt::format("[{}]", fmt::join(s.sizes, ", "));
}

// ---- DynamicShape ----------------------------------------------------------------

std::size_t DynamicShape::ndim() const {
  if (const auto* u = std::get_if<Undetermined>(&value)) return static_cast<std::size_t>(u->ndim);
  return std::get<Determined>(value).sizes.size();
}

const std::vector<std::uint64_t>& DynamicShape::sizes() const {
  if (const auto* d = std::get_if<Determined>(&value)) return d->sizes;
  panic("Undetermined DynamicShape does not have sizes.");
}

void npu_display(std::string& out, const DynamicShape& s) {
  if (const auto* d = std::get_if<Determined>(&s.value)) {
    out += fmt::format("[{}] (dynamic)", fmt::join(d->sizes, ", "));
  } else {
    out += '[';
    for (std::uint64_t i = 0; i < std::get<Undetermined>(s.value).ndim; ++i)
      out += i == 0 ? "?" : ", ?";
    out += "] (dynamic)";
  }
}

}  // namespace npu
