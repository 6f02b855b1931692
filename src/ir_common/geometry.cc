#include "ir_common/geometry.h"

#include <cmath>

#include "alu/window.h"
#include "utils/core/checked.h"
#include "utils/core/error.h"
#include "utils/core/text.h"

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
  std::uint64_t extent = alu::dilated_kernel_size(kernel, dilation);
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

Padding same_padding(const HeightWidth& input, const HeightWidth& kernel, const HeightWidth& stride,
                     const HeightWidth& dilation) {
  auto [top, bottom] = same_padding_1d(input.height, kernel.height, stride.height, dilation.height);
  auto [left, right] = same_padding_1d(input.width, kernel.width, stride.width, dilation.width);
  return {top, left, bottom, right};
}

}  // namespace npu
