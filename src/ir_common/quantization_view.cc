// Quantization parameters laid out over tensor elements, and the
// element-wise quantize and dequantize loops over them.
#include <algorithm>
#include <cmath>

#include "ir_common/element_type.h"
#include "ir_common/quantization.h"
#include "ir_common/quantize_loops.h"
#include "utils/algo/ndarray.h"
#include "utils/core/text.h"

namespace npu {

Result<NdView<QuantizationParameter>> QuantizationInfo::parameter_view(
    std::span<const std::uint64_t> shape, bool broadcast) const& {
  NPU_TRY(check_axes(shape));
  std::vector<std::int64_t> strides(shape.size(), 0);
  std::uint64_t volume = 1;
  for (auto it = axes.rbegin(); it != axes.rend(); ++it) {
    strides[it->index()] = narrow<std::int64_t>(volume);
    volume = checked_mul(volume, shape[it->index()]);
  }
  if (quantization_parameters.size() < volume) {
    std::vector<std::uint64_t> sizes(shape.begin(), shape.end());
    return fail(
        "volume of quantization axes ({}) should be less than number of quantization parameters "
        "({}),\n            quantization axes: {},\n            shape : {},\n            ",
        volume, quantization_parameters.size(), dbg(axes), dbg(sizes));
  }
  std::vector<std::uint64_t> view_shape(shape.begin(), shape.end());
  if (broadcast) {
    for (std::size_t i = 0; i < view_shape.size(); ++i) {
      bool listed =
          std::any_of(axes.begin(), axes.end(), [&](AxisIndex a) { return a.index() == i; });
      if (!listed) view_shape[i] = 1;
    }
  }
  return NdView<QuantizationParameter>::from_parts(quantization_parameters, view_shape, strides, 0);
}

Result<NdView<QuantizationParameter>> QuantizationInfo::validate_axes(
    std::span<const std::uint64_t> shape, bool broadcast) const& {
  return parameter_view(shape, broadcast);
}

Result<NdView<QuantizationParameter>> ElementType::parameter_view(
    std::span<const std::uint64_t> shape, bool broadcast) const& {
  const QuantizationInfo* info = quantization_info();
  if (info == nullptr) return fail("quantization info does not exist");
  return info->parameter_view(shape, broadcast);
}

template <QuantCode T>
std::vector<std::int32_t> zero_points_of(NdView<QuantizationParameter> parameters) {
  std::vector<std::int32_t> out;
  out.reserve(parameters.len());
  parameters.for_each([&](const QuantizationParameter& p) { out.push_back(p.zero_point<T>()); });
  return out;
}

#define NPU_SCALAR_TYPE(T, name)
#define NPU_CODE_SCALAR_TYPE(T, name) \
  template std::vector<std::int32_t> zero_points_of<T>(NdView<QuantizationParameter>);
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE

namespace {

// Walks three views of one shape together, row by row; f(row length, a, b,
// c, a stride, b stride, c stride) for each row.
template <typename A, typename B, typename C, typename F>
void walk3(NdViewOf<A> a, NdViewOf<B> b, NdViewOf<C> c, F&& f) {
  nd_detail::check_same_shape(a.shape(), b.shape());
  nd_detail::check_same_shape(a.shape(), c.shape());
  nd_detail::RowPlan plan =
      nd_detail::plan_rows(a.shape(), {a.strides(), b.strides(), c.strides()});
  nd_detail::walk_rows(plan, [&](const auto& offsets, std::uint64_t n) {
    f(n, a.data() + offsets[0], b.data() + offsets[1], c.data() + offsets[2], plan.row_strides[0],
      plan.row_strides[1], plan.row_strides[2]);
  });
}

// out = op(in, zero point, scale) element by element, with the zero point and
// scale of each element's parameter for codes of type T.
template <QuantCode T, typename In, typename Out, typename Op>
void map_with_parameters(NdView<In> in, NdView<QuantizationParameter> parameters,
                         NdViewMut<Out> out, Op op) {
  walk3(in, parameters, out,
        [&](std::uint64_t n, const In* x, const QuantizationParameter* p, Out* o, std::int64_t sx,
            std::int64_t sp, std::int64_t so) {
          if (sp == 0) {
            // One parameter for the whole row: the same scale and zero point
            // as computing them per element.
            double scale = p->scale<T>();
            std::int32_t zero_point = p->zero_point<T>();
            for (std::uint64_t i = 0; i < n; ++i, x += sx, o += so) {
              *o = op(*x, zero_point, scale);
            }
            return;
          }
          for (std::uint64_t i = 0; i < n; ++i, x += sx, p += sp, o += so) {
            *o = op(*x, p->zero_point<T>(), p->scale<T>());
          }
        });
}

}  // namespace

template <QuantCode T>
void quantize_with_parameters(NdView<double> values, NdView<QuantizationParameter> parameters,
                              NdViewMut<T> out) {
  map_with_parameters<T>(values, parameters, out,
                         [](double v, std::int32_t zero_point, double scale) {
                           return quantize<T>(v, zero_point, scale);
                         });
}

template <typename T>
void dequantize_with_parameters(NdView<T> codes, NdView<QuantizationParameter> parameters,
                                NdViewMut<double> out) {
  if constexpr (std::is_same_v<T, double>) {
    nd_detail::check_same_shape(codes.shape(), parameters.shape());
    out.assign(codes);
  } else {
    map_with_parameters<T>(codes, parameters, out, [](T c, std::int32_t zero_point, double scale) {
      return dequantize(c, zero_point, scale);
    });
  }
}

#define NPU_SCALAR_TYPE(T, name)
#define NPU_CODE_SCALAR_TYPE(T, name)                                                      \
  template void quantize_with_parameters<T>(NdView<double>, NdView<QuantizationParameter>, \
                                            NdViewMut<T>);                                 \
  template void dequantize_with_parameters<T>(NdView<T>, NdView<QuantizationParameter>,    \
                                              NdViewMut<double>);
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE
template void dequantize_with_parameters<double>(NdView<double>, NdView<QuantizationParameter>,
                                                 NdViewMut<double>);

}  // namespace npu
