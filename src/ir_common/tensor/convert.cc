#include "ir_common/tensor/convert.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "ir_common/tensor/quantize.h"
#include "ir_common/tensor/tensor.h"
#include "numeric/float8.h"
#include "numeric/half.h"
#include "utils/algo/ndarray.h"

namespace npu {
namespace {

constexpr std::uint32_t kQuietNan = 0x7FC00000;

float widen_bf16(std::uint16_t v) {
  if ((v & 0x7FFF) > 0x7F80) return std::bit_cast<float>(kQuietNan);
  if ((v & 0x7F80) == 0) return (v & 0x8000) != 0 ? -0.0f : 0.0f;
  return std::bit_cast<float>(static_cast<std::uint32_t>(v) << 16);
}

float widen_f16(std::uint16_t v) {
  if ((v & 0x7FFF) > 0x7C00) return std::bit_cast<float>(kQuietNan);
  return f16::from_bits(v).to_f32();
}

float narrow_f64(double v) {
  // Halfway between the largest single and the next power of two: from here
  // on the nearest single is an infinity.
  constexpr double kOverflow = 0x1.ffffffp127;
  if (std::isnan(v)) return std::bit_cast<float>(kQuietNan);
  if (v >= kOverflow) return HUGE_VALF;
  if (v <= -kOverflow) return -HUGE_VALF;
  return static_cast<float>(v);
}

template <typename T, typename F>
Buffer convert_all(std::span<const T> values, F&& convert) {
  std::vector<float> out(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) out[i] = convert(values[i]);
  return Buffer::from_vec(std::move(out));
}

}  // namespace

Result<void> change_element_type(Tensor& tensor, ElementType new_type) {
  tensor.buffer.as_slice();  // a used size beyond the capacity stops
  if (tensor.buffer.empty()) {
    tensor.element_type.replace_keeping_quantization(std::move(new_type));
    return {};
  }
  NdArray<double> values = NPU_TRY(dequantize(tensor));
  // Written into a copy (the buffer is shared, not copied) so that a failure
  // leaves the tensor as it was.
  Tensor changed = tensor;
  changed.element_type.replace_keeping_quantization(std::move(new_type));
  NPU_TRY(quantize_from(changed, values.view()));
  tensor = std::move(changed);
  return {};
}

void widen_to_f32(Tensor& tensor, ElementType new_type) {
  switch (tensor.element_type.kind()) {
    case ElementKind::Float32:
      break;
    case ElementKind::Bfloat16:
      tensor.buffer =
          convert_all(tensor.buffer.as_slice_of<bf16>(), [](bf16 v) { return widen_bf16(v.bits); });
      break;
    case ElementKind::Float16:
      tensor.buffer =
          convert_all(tensor.buffer.as_slice_of<f16>(), [](f16 v) { return widen_f16(v.bits); });
      break;
    case ElementKind::Float8e4m3:
      tensor.buffer = convert_all(tensor.buffer.as_slice(),
                                  [](std::uint8_t v) { return f8_e4::from_bits(v).to_f32(); });
      break;
    case ElementKind::Float8e5m2:
      tensor.buffer = convert_all(tensor.buffer.as_slice(),
                                  [](std::uint8_t v) { return f8_e5::from_bits(v).to_f32(); });
      break;
    case ElementKind::Float64:
      tensor.buffer = convert_all(tensor.buffer.as_slice_of<double>(), narrow_f64);
      break;
    case ElementKind::Uint8:
    case ElementKind::Int8:
    case ElementKind::Int32:
    case ElementKind::Bool:
    case ElementKind::Int4:
    case ElementKind::Int4Decoded:
    case ElementKind::DoubleInt4:
    case ElementKind::Int16:
    case ElementKind::RawInt4:
    case ElementKind::RawInt8:
    case ElementKind::RawUint8:
    case ElementKind::RawInt16:
    case ElementKind::RawInt32:
    case ElementKind::RawInt64:
      panic("internal error: entered unreachable code");
  }
  tensor.element_type = std::move(new_type);
}

}  // namespace npu
