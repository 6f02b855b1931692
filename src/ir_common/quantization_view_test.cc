// Parameters laid out over tensor elements, the element-wise loops over them
// and the per-channel quantization of weights.
#include <gtest/gtest.h>

#include <limits>

#include "ir_common/element_type.h"
#include "ir_common/quantize_loops.h"
#include "utils/algo/ndarray.h"

namespace npu {
namespace {

using Sizes = std::vector<std::uint64_t>;
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<QuantizationParameter> ranges(int n) {
  std::vector<QuantizationParameter> out;
  for (int i = 1; i <= n; ++i) out.push_back({-1.0 * i, 1.0 * i});
  return out;
}

QuantizationInfo info(int n, std::vector<AxisIndex> axes) {
  return QuantizationInfo{ranges(n), std::move(axes)};
}

TEST(ParameterView, StridesFollowTheAxes) {
  QuantizationInfo six = info(6, {AxisIndex(0), AxisIndex(1)});
  Sizes shape = {2, 3, 4};
  auto view = six.parameter_view(shape, false).value();
  EXPECT_EQ(std::vector<std::int64_t>(view.strides().begin(), view.strides().end()),
            (std::vector<std::int64_t>{3, 1, 0}));
  EXPECT_EQ(view(1, 2, 3), six.quantization_parameters[5]);
  auto broadcast = six.validate_axes(shape, true).value();
  EXPECT_EQ(Sizes(broadcast.shape().begin(), broadcast.shape().end()), (Sizes{2, 3, 1}));

  QuantizationInfo reversed = info(6, {AxisIndex(1), AxisIndex(0)});
  EXPECT_EQ(reversed.parameter_view(shape, false).value()(1, 2, 0),
            reversed.quantization_parameters[2 * 2 + 1]);

  QuantizationInfo five = info(5, {AxisIndex(0), AxisIndex(1)});
  EXPECT_EQ(five.parameter_view(shape, false).error().message(),
            "volume of quantization axes (6) should be less than number of quantization "
            "parameters (5),\n            quantization axes: [AxisIndex(0), AxisIndex(1)],\n      "
            "      shape : [2, 3, 4],\n            ");
  QuantizationInfo beyond = info(6, {AxisIndex(3)});
  EXPECT_EQ(beyond.parameter_view(shape, false).error().message(),
            "invalid quantization axes([AxisIndex(3)]) for shape([2, 3, 4])");
  QuantizationInfo one = info(1, {});
  auto per_tensor = one.parameter_view(shape, false).value();
  EXPECT_EQ(per_tensor(1, 1, 1), (QuantizationParameter{-1, 1}));
  ElementType f32 = ElementType::Float32{};
  EXPECT_EQ(f32.parameter_view(shape, false).error().message(), "quantization info does not exist");
}

TEST(QuantizeLoops, PerTensorCodes) {
  QuantizationInfo unit{{{-1, 1}}, {}};
  NdArray<double> values = NdArray<double>::from_elements({5}, {1.0, -1.0, 0.0, kInf, 0.5});
  auto codes = NdArray<std::uint8_t>::zeros({5});
  quantize_with_parameters<std::uint8_t>(values, unit.parameter_view(Sizes{5}, false).value(),
                                         codes.view_mut());
  EXPECT_EQ(codes.to_vec(), (std::vector<std::uint8_t>{255, 0, 128, 255, 192}));

  NdArray<std::int8_t> i8 = NdArray<std::int8_t>::from_elements({2}, {0, -128});
  auto back = NdArray<double>::zeros({2});
  dequantize_with_parameters<std::int8_t>(i8, unit.parameter_view(Sizes{2}, false).value(),
                                          back.view_mut());
  EXPECT_EQ(back.to_vec(), (std::vector<double>{0.0, -128 * (2.0 / 255)}));
}

TEST(QuantizeLoops, PerAxisAndStridedOperands) {
  // Shape [2, 3] on axis 0: row 0 uses parameter 0, row 1 parameter 1.
  QuantizationInfo rows = info(2, {AxisIndex(0)});
  auto parameters = rows.parameter_view(Sizes{2, 3}, false).value();
  NdArray<std::int8_t> codes =
      NdArray<std::int8_t>::from_elements({2, 3}, {127, 0, -128, 127, 0, -128});
  auto values = NdArray<double>::zeros({2, 3});
  dequantize_with_parameters<std::int8_t>(codes, parameters, values.view_mut());
  EXPECT_EQ(values(0, 0), 127 * (2.0 / 255));
  EXPECT_EQ(values(1, 0), 127 * (4.0 / 255));
  // On axis 1, through a transposed output view.
  QuantizationInfo columns = info(3, {AxisIndex(1)});
  NdArray<double> reals = NdArray<double>::from_elements({2, 3}, {1, 2, 3, -1, -2, -3});
  auto out = NdArray<std::int16_t>::zeros({3, 2});
  quantize_with_parameters<std::int16_t>(reals, columns.parameter_view(Sizes{2, 3}, false).value(),
                                         out.view_mut().permuted_axes({1, 0}));
  EXPECT_EQ(out(0, 0), 32767);
  EXPECT_EQ(out(1, 0), 32767);
  EXPECT_EQ(out(2, 1), -32768);
  EXPECT_EQ(out(0, 1), -32768);

  auto copy = NdArray<double>::zeros({2, 3});
  dequantize_with_parameters<double>(reals, parameters, copy.view_mut());
  EXPECT_EQ(copy, reals);
  auto wrong = NdArray<std::uint8_t>::zeros({3, 2});
  EXPECT_THROW(quantize_with_parameters<std::uint8_t>(reals, parameters, wrong.view_mut()), Panic);
}

TEST(PerChannelFilter, ScalesPerChannel) {
  NdArray<double> filter = NdArray<double>::from_elements({2, 2}, {12.7, -3, 0.5, -1.27});
  ElementType unit = unwrap(ElementType::new_int8(0, 1));
  ElementType t =
      unwrap(ElementType::new_int8_per_channel_filter(AxisIndex(0), filter, std::nullopt, unit));
  EXPECT_EQ(t.quantization_info()->axes, std::vector<AxisIndex>{AxisIndex(0)});
  // Each channel's range is (-128 s, 127 s) for s = largest magnitude / 127.
  auto range_of = [](double s) { return QuantizationParameter{-128 * s, 127 * s}; };
  EXPECT_EQ(t.quantization_parameters(),
            (std::vector<QuantizationParameter>{range_of(12.7 / 127), range_of(1.27 / 127)}));
  EXPECT_NEAR(t.quantization_parameters()[0].min, -12.8, 1e-12);

  // A bias too large for 32-bit codes at the bias scale enlarges the scale.
  NdArray<double> bias = NdArray<double>::from_elements({2}, {1e10, 0});
  ElementType with_bias = unwrap(ElementType::new_int8_per_channel_filter(
      AxisIndex(0), filter, std::optional<NdView<double>>(bias.view()), unit));
  EXPECT_EQ(with_bias.quantization_parameters()[0], range_of(1e10 / 2147483647.0 / 1.0 * 2));
  EXPECT_EQ(with_bias.quantization_parameters()[1], range_of(1.27 / 127));

  // An all-zero channel: abnormal without bias, the smallest normal with one.
  NdArray<double> zeros = NdArray<double>::from_elements({1, 2}, {0, 0});
  EXPECT_EQ(ElementType::new_int8_per_channel_filter(AxisIndex(0), zeros, std::nullopt, unit)
                .error()
                .message(),
            "abnormal scale: 0");
  NdArray<double> zero_bias = NdArray<double>::from_elements({1}, {0});
  ElementType tiny = unwrap(ElementType::new_int8_per_channel_filter(
      AxisIndex(0), zeros, std::optional<NdView<double>>(zero_bias.view()), unit));
  EXPECT_EQ(tiny.quantization_parameters()[0], range_of(1.1754943508222875e-38));
}

}  // namespace
}  // namespace npu
