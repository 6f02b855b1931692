#pragma once
// Quantization parameters. A quantized element type does not store scale and
// zero point: it stores the real range [min, max] that its codes cover, and
// both are derived from that range and the code range of the type.
//
//   scale      = (max - min) / (T_MAX - T_MIN), or EPSILON (2^-52) when
//                min equals max;
//   zero point = T_MIN - round(min / scale), the quotient rounded half away
//                from zero and saturated to signed 32 bits (NaN gives 0), the
//                subtraction overflow-checked.

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ir_common/axis_index.h"
#include "numeric/quantize.h"
#include "utils/core/checked.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

template <typename E>
class NdViewOf;

inline constexpr double kQuantEpsilon = std::numeric_limits<double>::epsilon();

// The real values of the smallest (`min`) and the largest (`max`) code.
struct QuantizationParameter {
  double min = 0;
  double max = 0;
  NPU_RECORD(QuantizationParameter, min, max)

  // Scale and zero point for the codes of T (uint8_t, int8_t, int16_t,
  // int32_t or i4).
  template <QuantCode T>
  double scale() const {
    if (min == max) return kQuantEpsilon;
    return (max - min) / (static_cast<double>(CodeRange<T>::max) - CodeRange<T>::min);
  }
  template <QuantCode T>
  std::int32_t zero_point() const {
    return checked_sub(CodeRange<T>::min, round_to_i32_saturating(min / scale<T>()));
  }

  // The range whose codes of T stand for (code - zero_point) x scale; the
  // error "abnormal scale: <scale>" when the scale is zero or not finite.
  template <QuantCode T>
  static Result<QuantizationParameter> from_scale_zero_point(double scale, std::int32_t zero_point);

  // The checked range constructor: min <= max and a finite width are
  // required; the range is widened to contain zero, and a range of one point
  // gets max = min + EPSILON.
  static Result<QuantizationParameter> from_range(double min, double max);

  std::pair<double, double> range() const { return {min, max}; }
};

// Equal parameters (-0.0 equals 0.0) hash alike.
std::uint64_t npu_hash(const QuantizationParameter& p);
// "(m:<min>, M:<max>)".
void npu_display(std::string& out, const QuantizationParameter& p);

// The parameters of one quantized tensor. No axes: one parameter for the
// whole tensor. Axes: the parameters laid out over those axes in row-major
// order of the list (the last listed axis varies fastest).
struct QuantizationInfo {
  std::vector<QuantizationParameter> quantization_parameters{
      {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()}};
  std::vector<AxisIndex> axes;
  NPU_RECORD(QuantizationInfo, quantization_parameters, axes)

  bool has_axes() const { return !axes.empty(); }

  // The parameter number of the element at `position` of a tensor of sizes
  // `shape` (every axis must lie within the shape); overflow stops.
  std::uint64_t parameter_index(std::span<const std::uint64_t> shape,
                                std::span<const std::uint64_t> position) const;

  // The error "invalid quantization axes(<axes>) for shape(<shape>)" when an
  // axis lies beyond the shape.
  Result<void> check_axes(std::span<const std::uint64_t> shape) const;

  // The parameters as an array indexed like a tensor of sizes `shape`: stride
  // 0 along the axes that are not quantization axes, so one parameter serves
  // every element of a channel. With `broadcast` those axes have size 1.
  // Errors: axes beyond the shape, fewer parameters than the volume of the
  // quantization axes. The view borrows `quantization_parameters`.
  Result<NdViewOf<const QuantizationParameter>> parameter_view(std::span<const std::uint64_t> shape,
                                                               bool broadcast) const&;
  // The same, under the name the typed tensor access uses.
  Result<NdViewOf<const QuantizationParameter>> validate_axes(std::span<const std::uint64_t> shape,
                                                              bool broadcast) const&;
  // A view of a temporary's parameters would dangle.
  void parameter_view(std::span<const std::uint64_t>, bool) const&& = delete;
  void validate_axes(std::span<const std::uint64_t>, bool) const&& = delete;
};

// "(axes: [AxisIndex(0)], <(m:-1, M:1) x 3>)"; an info without parameters
// stops.
void npu_display(std::string& out, const QuantizationInfo& info);

// The zero points of parameters for the codes of T, in order.
template <QuantCode T>
std::vector<std::int32_t> zero_points_of(std::span<const QuantizationParameter> parameters);

// The same over an array of parameters, in row-major order.
template <QuantCode T>
std::vector<std::int32_t> zero_points_of(NdViewOf<const QuantizationParameter> parameters);

// For Int8 parameters: appends each scale (max - min) / 255 (EPSILON for a
// one-point range) and zero point -128 - round(min / scale).
void split_scales_and_zero_points(std::span<const QuantizationParameter> parameters,
                                  std::vector<double>& scales,
                                  std::vector<std::int32_t>& zero_points);

// code - zero point of unsigned 8-bit codes, each under its own parameter;
// overflow stops.
std::vector<std::int32_t> offset_codes_u8(
    std::span<const std::pair<std::uint8_t, QuantizationParameter>> codes);

// The explicit form of one quantization.
struct ScaleZeroPoint {
  double scale = 0;
  std::int32_t zero_point = 0;
  NPU_RECORD(ScaleZeroPoint, scale, zero_point)
};

}  // namespace npu
