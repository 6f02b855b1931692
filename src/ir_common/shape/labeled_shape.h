#pragma once
// The shape kinds without a device layout: `LabeledShape` (axes named by axis
// letters), `UnlabeledShape` (plain sizes), `DynamicShape` (not fixed at
// compile time) and `WrappedScalarShape` (a scalar held as a tensor).

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "ir_common/axis/axis.h"
#include "ir_common/axis/axis_desc.h"
#include "ir_common/axis/padding.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

class TensorShape;
struct Projection;

struct LabeledShape {
  AxisSizeMap axis_size_map;
  bool filter_hw_broadcasted = false;
  bool filter_diag_broadcasted = false;
  NPU_RECORD(LabeledShape, axis_size_map, filter_hw_broadcasted, filter_diag_broadcasted)

  LabeledShape() = default;
  explicit LabeledShape(AxisSizeMap map) : axis_size_map(std::move(map)) {}

  // Letters from W inward: 1 size W; 2 H W; 3 C H W; 4 N C H W. More than four
  // stop with "the length of `dims` should be at most 4.".
  static LabeledShape from_dims(std::span<const std::uint64_t> dims);
  static LabeledShape nhwc(std::uint64_t n, std::uint64_t h, std::uint64_t w, std::uint64_t c);
  static LabeledShape nchw(std::uint64_t n, std::uint64_t c, std::uint64_t h, std::uint64_t w);
  static LabeledShape chwn(std::uint64_t c, std::uint64_t h, std::uint64_t w, std::uint64_t n);
  static LabeledShape nhcw(std::uint64_t n, std::uint64_t h, std::uint64_t c, std::uint64_t w);
  // The list forms: "sizes should be 4." unless there are exactly four sizes.
  static Result<LabeledShape> nhwc(std::vector<std::uint64_t> sizes);
  static Result<LabeledShape> nchw(std::vector<std::uint64_t> sizes);
  static Result<LabeledShape> chwn(std::vector<std::uint64_t> sizes);

  // The labeled shape of an axis order and sizes (the shorter list decides).
  static TensorShape from_axis_map(const AxisMap& order, std::vector<std::uint64_t> sizes);
  // The labeled shape of a contiguous access pattern, or "{} cannot be
  // converted to {} with given strides, offsets".
  static Result<LabeledShape> from_projection(Projection projection);
  // Tagged axes read as letters (outer letters become inner ones).
  static Result<LabeledShape> from_tagged_axes(std::span<const AxisTagSize> entries);

  // The largest labeled shape both cover, letters in declaration order.
  static Result<LabeledShape> common_shape(const LabeledShape& a, const LabeledShape& b);

  std::size_t ndim() const { return axis_size_map.len(); }
  bool is_nchw() const;
  bool is_ngchw() const;
  bool is_nhwc() const;
  bool is_nhwgc() const;
  bool is_nhcw() const;
  bool is_nhgcw() const;

  Result<LabeledShape> into_groups_shape(std::uint64_t groups) const;
  Result<LabeledShape> into_implicit_groups_shape() const;
  Result<LabeledShape> conv_output_shape(const HeightWidth& kernel, std::uint64_t out_channels,
                                         const HeightWidth& stride, const Padding& padding,
                                         const HeightWidth& dilation) const;
  Result<LabeledShape> conv_transpose_output_shape(const HeightWidth& kernel,
                                                   std::uint64_t out_channels,
                                                   const HeightWidth& stride,
                                                   const Padding& padding,
                                                   const HeightWidth& dilation) const;

  LabeledShape with_filter_hw_broadcasted(bool b) && {
    filter_hw_broadcasted = b;
    return std::move(*this);
  }
  LabeledShape with_filter_diag_broadcasted(bool b) && {
    filter_diag_broadcasted = b;
    return std::move(*this);
  }
};

// "[1x3x8x8] NxCxHxW".
inline void npu_display(std::string& out, const LabeledShape& s) {
  npu_display(out, s.axis_size_map);
}

struct UnlabeledShape {
  std::vector<std::uint64_t> sizes;
  NPU_RECORD(UnlabeledShape, sizes)

  UnlabeledShape() = default;
  explicit UnlabeledShape(std::vector<std::uint64_t> s) : sizes(std::move(s)) {}

  // The new size at k is the old size at permutation[k].
  void permute(std::span<const std::uint64_t> permutation);
  // Sizes read as N, C and spatial axes.
  UnlabeledShape conv_output_shape(std::span<const std::uint64_t> kernels,
                                   std::uint64_t out_channels,
                                   std::span<const std::uint64_t> strides,
                                   std::span<const GeneralPadding> paddings,
                                   std::span<const std::uint64_t> dilations) const;
  UnlabeledShape conv_transpose_output_shape(std::span<const std::uint64_t> kernels,
                                             std::uint64_t out_channels,
                                             std::span<const std::uint64_t> strides,
                                             std::span<const GeneralPadding> paddings,
                                             std::span<const std::uint64_t> dilations) const;
};

// "[2, 3]".
void npu_display(std::string& out, const UnlabeledShape& s);

struct Undetermined {
  std::uint64_t ndim = 0;
  NPU_RECORD(Undetermined, ndim)
};
struct Determined {
  std::vector<std::uint64_t> sizes;
  NPU_RECORD(Determined, sizes)
};
struct DynamicShape {
  std::variant<Undetermined, Determined> value;
  NPU_TRANSPARENT(DynamicShape, value)

  bool is_determined() const { return value.index() == 1; }
  std::size_t ndim() const;
  // The sizes of a Determined shape; stops for an Undetermined one.
  const std::vector<std::uint64_t>& sizes() const;
};

// "[2, 3] (dynamic)" or "[?, ?] (dynamic)".
void npu_display(std::string& out, const DynamicShape& s);

struct WrappedScalarShape {
  NPU_RECORD(WrappedScalarShape)
};
inline void npu_display(std::string& out, const WrappedScalarShape&) {
  out += "WrappedScalarShape";
}

}  // namespace npu
