#include "ir_common/geometry.h"

#include <cmath>

#include "utils/checked.h"
#include "utils/error.h"
#include "utils/text.h"

namespace npu {
namespace {

// The larger (smaller) of two reals; a NaN gives way to the other value.
double max_of(double a, double b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return a > b ? a : b;
}
double min_of(double a, double b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return a < b ? a : b;
}

// (first side, second side) of one direction.
std::pair<std::uint64_t, std::uint64_t> same_padding_1d(std::uint64_t input, std::uint64_t kernel,
                                                        std::uint64_t stride,
                                                        std::uint64_t dilation) {
  std::uint64_t extent = dilated_kernel_size(kernel, dilation);
  std::uint64_t r = checked_rem(input, stride);
  if (r == 0) r = stride;
  std::uint64_t total = extent > r ? extent - r : 0;
  return {total / 2, total - total / 2};
}

}  // namespace

void npu_display(std::string& out, const Clipping& c) {
  out += "(Min: ";
  append_real_display(out, c.min);
  out += ", Max: ";
  append_real_display(out, c.max);
  out += ')';
}

Clipping clip_range_intersection(const Clipping& a, const Clipping& b) {
  double lower = max_of(a.min, b.min);
  double upper = min_of(a.max, b.max);
  if (!(lower <= upper)) panic("clip_min({}) <= clip_max({})", disp(lower), disp(upper));
  return {lower, upper};
}

void npu_display(std::string& out, const HeightWidth& hw) {
  fmt::format_to(std::back_inserter(out), "(H: {}, W: {})", hw.height, hw.width);
}

void npu_display(std::string& out, const Padding& p) {
  fmt::format_to(std::back_inserter(out), "(T: {}, L: {}, B: {}, R: {})", p.top, p.left, p.bottom,
                 p.right);
}

std::uint64_t dilated_kernel_size(std::uint64_t kernel, std::uint64_t dilation) {
  if (kernel == 0) panic("kernel({}) > 0", kernel);
  return checked_add<std::uint64_t>(checked_mul(kernel - 1, dilation), 1);
}

Padding same_padding(const HeightWidth& input, const HeightWidth& kernel, const HeightWidth& stride,
                     const HeightWidth& dilation) {
  auto [top, bottom] = same_padding_1d(input.height, kernel.height, stride.height, dilation.height);
  auto [left, right] = same_padding_1d(input.width, kernel.width, stride.width, dilation.width);
  return {top, left, bottom, right};
}

void npu_display(std::string& out, const AxisOperation& op) {
  auto it = std::back_inserter(out);
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, AxisOperation::Pad>) {
          fmt::format_to(it, "Pad A{} {}", v.axis, v.padding);
        } else if constexpr (std::is_same_v<V, AxisOperation::Split>) {
          fmt::format_to(it, "Split A{} {}", v.axis, v.inner_size);
        } else if constexpr (std::is_same_v<V, AxisOperation::Permute>) {
          fmt::format_to(it, "Permute {}", dbg(v.permutation));
        } else if constexpr (std::is_same_v<V, AxisOperation::Slice>) {
          fmt::format_to(it, "Slice A{} {}", v.axis, v.slicing);
        } else if constexpr (std::is_same_v<V, AxisOperation::Merge>) {
          fmt::format_to(it, "Merge A{} A{} {}", v.outer_axis,
                         checked_add<std::uint64_t>(v.outer_axis, 1), v.inner_size);
        } else if constexpr (std::is_same_v<V, AxisOperation::Tile>) {
          fmt::format_to(it, "Tile A{} {}", v.axis, v.amount);
        } else {
          fmt::format_to(it, "Untile A{} {}", v.axis, v.amount);
        }
      },
      op.value);
}

}  // namespace npu
