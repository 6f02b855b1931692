#pragma once
// Small records shared by the operator model, the importers and the
// optimizers: clip ranges, height-width pairs, 2-D window padding and the
// steps of an axis transform.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "utils/record.h"

namespace npu {

// A closed range of reals; unbounded is (-inf, +inf).
struct Clipping {
  double min = 0;
  double max = 0;
  NPU_RECORD(Clipping, min, max)

  // Whether `other` lies within this range; any NaN makes it false.
  bool contains(const Clipping& other) const { return min <= other.min && other.max <= max; }
};
// "(Min: -1, Max: 1)".
void npu_display(std::string& out, const Clipping& c);

// The range both allow (a NaN bound gives way to the other); ranges that do
// not overlap stop with "clip_min(<lower>) <= clip_max(<upper>)".
Clipping clip_range_intersection(const Clipping& a, const Clipping& b);

struct HeightWidth {
  std::uint64_t height = 0;
  std::uint64_t width = 0;
  NPU_RECORD(HeightWidth, height, width)
};
// "(H: 3, W: 4)".
void npu_display(std::string& out, const HeightWidth& hw);

// The amounts by which a 2-D window extends its input.
struct Padding {
  std::uint64_t top = 0;
  std::uint64_t left = 0;
  std::uint64_t bottom = 0;
  std::uint64_t right = 0;
  NPU_RECORD(Padding, top, left, bottom, right)
};
// "(T: 0, L: 1, B: 1, R: 1)".
void npu_display(std::string& out, const Padding& p);

// The extent (kernel - 1) x dilation + 1 of a dilated window; a kernel of 0
// stops with "kernel(0) > 0", overflow stops.
std::uint64_t dilated_kernel_size(std::uint64_t kernel, std::uint64_t dilation);

// The SAME padding of a window: the total (extent - r, where r is the input's
// remainder by the stride, or the stride when that is 0) split with the odd
// unit at the bottom and right. A stride of 0 stops.
Padding same_padding(const HeightWidth& input, const HeightWidth& kernel, const HeightWidth& stride,
                     const HeightWidth& dilation);

// The variants of AxisOperation.
namespace axis_op {
struct Pad {
  std::uint64_t axis = 0;
  std::uint64_t padding = 0;
  NPU_RECORD(Pad, axis, padding)
};
struct Split {
  std::uint64_t axis = 0;
  std::uint64_t inner_size = 0;
  NPU_RECORD(Split, axis, inner_size)
};
struct Permute {
  std::vector<std::uint64_t> permutation;
  NPU_RECORD(Permute, permutation)
};
struct Slice {
  std::uint64_t axis = 0;
  std::uint64_t slicing = 0;
  NPU_RECORD(Slice, axis, slicing)
};
struct Merge {
  std::uint64_t outer_axis = 0;
  std::uint64_t inner_size = 0;
  NPU_RECORD(Merge, outer_axis, inner_size)
};
struct Tile {
  std::uint64_t axis = 0;
  std::uint64_t amount = 0;
  NPU_RECORD(Tile, axis, amount)
};
struct Untile {
  std::uint64_t axis = 0;
  std::uint64_t amount = 0;
  NPU_RECORD(Untile, axis, amount)
};
}  // namespace axis_op

// One step of an axis transform.
struct AxisOperation {
  using Pad = axis_op::Pad;
  using Split = axis_op::Split;
  using Permute = axis_op::Permute;
  using Slice = axis_op::Slice;
  using Merge = axis_op::Merge;
  using Tile = axis_op::Tile;
  using Untile = axis_op::Untile;
  using Variant = std::variant<Pad, Split, Permute, Slice, Merge, Tile, Untile>;

  Variant value;
  NPU_TRANSPARENT(AxisOperation, value)

  AxisOperation() = default;
  template <typename V>
  requires(std::is_constructible_v<Variant, V&&> &&
           !std::is_same_v<std::remove_cvref_t<V>, AxisOperation>) AxisOperation(V&& v)
      : value(std::forward<V>(v)) {}  // NOLINT: implicit on purpose
};
// "Pad A1 2", "Permute [0, 2, 1]", "Merge A1 A2 16", ...
void npu_display(std::string& out, const AxisOperation& op);

// The steps of an axis transform in the order they apply.
struct AxisOperations {
  std::vector<AxisOperation> inner;
  NPU_RECORD(AxisOperations, inner)
};

}  // namespace npu
