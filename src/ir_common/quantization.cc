#include "ir_common/quantization.h"

#include <cmath>

#include "utils/core/hash.h"
#include "utils/core/text.h"

namespace npu {

template <QuantCode T>
Result<QuantizationParameter> QuantizationParameter::from_scale_zero_point(
    double scale, std::int32_t zero_point) {
  if (!(std::fabs(scale) < std::numeric_limits<double>::infinity()) || scale == 0.0) {
    return fail("abnormal scale: {}", disp(scale));
  }
  double lo = static_cast<double>(checked_sub(CodeRange<T>::min, zero_point)) * scale;
  double hi = static_cast<double>(checked_sub(CodeRange<T>::max, zero_point)) * scale;
  return QuantizationParameter{lo, hi};
}

// The code types of scalar_types.def are exactly the QuantCode types.
#define NPU_SCALAR_TYPE(T, name) static_assert(!QuantCode<T>, name " is a code type");
#define NPU_CODE_SCALAR_TYPE(T, name) static_assert(QuantCode<T>, name " is no code type");
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE

#define NPU_SCALAR_TYPE(T, name)
#define NPU_CODE_SCALAR_TYPE(T, name)                                                     \
  template Result<QuantizationParameter> QuantizationParameter::from_scale_zero_point<T>( \
      double, std::int32_t);
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE

Result<QuantizationParameter> QuantizationParameter::from_range(double min, double max) {
  if (!(min <= max)) {
    return fail("min_value({}) should be less than or equal to max_value({})", disp(min),
                disp(max));
  }
  if (!(std::fabs(max - min) < std::numeric_limits<double>::infinity())) {
    return fail("max({})-min({}) should be finite number", disp(max), disp(min));
  }
  bool min_negative = std::signbit(min);
  bool max_negative = std::signbit(max);
  if (min_negative && max_negative) {
    max = 0;
  } else if (!min_negative && !max_negative) {
    min = 0;
  }
  if (min == max) max = min + kQuantEpsilon;
  return QuantizationParameter{min, max};
}

template <QuantCode T>
std::vector<std::int32_t> zero_points_of(std::span<const QuantizationParameter> parameters) {
  std::vector<std::int32_t> out;
  out.reserve(parameters.size());
  for (const auto& p : parameters) out.push_back(p.zero_point<T>());
  return out;
}

#define NPU_SCALAR_TYPE(T, name)
#define NPU_CODE_SCALAR_TYPE(T, name) \
  template std::vector<std::int32_t> zero_points_of<T>(std::span<const QuantizationParameter>);
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE

void split_scales_and_zero_points(std::span<const QuantizationParameter> parameters,
                                  std::vector<double>& scales,
                                  std::vector<std::int32_t>& zero_points) {
  for (const auto& p : parameters) {
    scales.push_back(p.scale<std::int8_t>());
    zero_points.push_back(p.zero_point<std::int8_t>());
  }
}

std::vector<std::int32_t> offset_codes_u8(
    std::span<const std::pair<std::uint8_t, QuantizationParameter>> codes) {
  std::vector<std::int32_t> out;
  out.reserve(codes.size());
  for (const auto& [code, p] : codes) {
    std::int32_t zero_point = checked_neg(round_to_i32_saturating(p.min / p.scale<std::uint8_t>()));
    out.push_back(checked_sub<std::int32_t>(code, zero_point));
  }
  return out;
}

std::uint64_t npu_hash(const QuantizationParameter& p) {
  // +0.0 for -0.0, so that equal parameters hash alike.
  return hash_detail::combine(hash_value(p.min + 0.0), hash_value(p.max + 0.0));
}

void npu_display(std::string& out, const QuantizationParameter& p) {
  out += "(m:";
  append_real_display(out, p.min);
  out += ", M:";
  append_real_display(out, p.max);
  out += ')';
}

std::uint64_t QuantizationInfo::parameter_index(std::span<const std::uint64_t> shape,
                                                std::span<const std::uint64_t> position) const {
  std::uint64_t index = 0;
  std::uint64_t stride = 1;
  for (auto it = axes.rbegin(); it != axes.rend(); ++it) {
    index = checked_add(index, checked_mul(position[it->index()], stride));
    stride = checked_mul(stride, shape[it->index()]);
  }
  return index;
}

Result<void> QuantizationInfo::check_axes(std::span<const std::uint64_t> shape) const {
  for (AxisIndex axis : axes) {
    if (axis.index() >= shape.size()) {
      return fail("invalid quantization axes({}) for shape({})", dbg(axes),
                  dbg(std::vector<std::uint64_t>(shape.begin(), shape.end())));
    }
  }
  return {};
}

void npu_display(std::string& out, const QuantizationInfo& info) {
  if (info.quantization_parameters.empty()) {
    panic("index out of bounds: the len is 0 but the index is 0");
  }
  out += "(axes: ";
  write_debug(out, info.axes);
  out += ", <";
  npu_display(out, info.quantization_parameters.front());
  fmt::format_to(std::back_inserter(out), " x {}>)", info.quantization_parameters.size());
}

}  // namespace npu
