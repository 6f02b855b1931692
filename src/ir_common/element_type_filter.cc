// Per-channel quantization of convolution weights.
#include <cmath>

#include "ir_common/element_type.h"
#include "utils/algo/ndarray.h"

namespace npu {

Result<ElementType> ElementType::new_int8_per_channel_filter(
    AxisIndex axis, NdView<double> filter, const std::optional<NdView<double>>& bias,
    const ElementType& input) {
  constexpr double kI32Max = 2147483647.0;
  constexpr double kSmallestNormal = 1.1754943508222875e-38;  // 2^-126
  if (bias && bias->ndim() != 1) panic("assertion failed: bias.ndim() == 1");
  const double input_scale = input.scale();
  QuantizationInfo info{{}, {axis}};
  const std::uint64_t channels = filter.len_of(axis.index());
  info.quantization_parameters.reserve(channels);
  for (std::uint64_t c = 0; c < channels; ++c) {
    NdView<double> channel = filter.index_axis(axis.index(), c);
    if (channel.is_empty()) panic_missing();
    double largest = 0;
    bool first = true;
    channel.for_each([&](double v) {
      double m = std::fabs(v);
      largest = first ? m : std::max(largest, m);
      first = false;
    });
    double s = largest / 127;
    if (bias) {
      double b = std::fabs(bias->at({c}));
      double bias_scale = s * input_scale;
      bool adjusted = true;
      if (b > bias_scale * kI32Max) {
        s = b / kI32Max / input_scale * 2;
      } else if (bias_scale == 0) {
        s = std::max(kSmallestNormal / input_scale, kSmallestNormal);
        adjusted = false;
      }
      if (adjusted && s == 0) return fail("filter scale 0 must be adjusted");
    }
    QuantizationParameter parameter =
        NPU_TRY(parameter_from_scale_zero_point(ElementKind::Int8, s, 0));
    info.quantization_parameters.push_back(parameter);
  }
  return of(ElementKind::Int8, std::move(info));
}

}  // namespace npu
