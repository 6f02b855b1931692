// The 4-bit conversions and the zero fills of tensors.

#include <cstring>
#include <vector>

#include "config/global_config.h"
#include "ir_common/tensor/tensor.h"
#include "numeric/int4.h"
#include "utils/core/checked.h"

namespace npu {

namespace {

void validate_or_stop(const Tensor& t) {
  if (auto ok = t.validate(); !ok) panic_failed(ok.error().debug());
}

// The same quantization under another kind.
ElementType with_kind(const ElementType& type, ElementKind kind) {
  const QuantizationInfo* info = type.quantization_info();
  return ElementType::of(kind, info != nullptr ? *info : QuantizationInfo{});
}

// `count` copies of the little-endian bytes of `value`.
template <typename T>
Buffer filled(std::uint64_t count, T value) {
  Buffer b = Buffer::create(checked_mul<std::uint64_t>(count, sizeof(T)));
  if (value != T{0}) {
    std::span<std::uint8_t> bytes = b.as_mut_slice();
    for (std::uint64_t i = 0; i < count; ++i) std::memcpy(&bytes[i * sizeof(T)], &value, sizeof(T));
  }
  return b;
}

[[noreturn]] void not_yet_implemented() {
  panic("not yet implemented");
}

}  // namespace

Tensor Tensor::encode_i4() && {
  if (!element_type.is_int4_decoded()) return std::move(*this);
  element_type = with_kind(element_type, ElementKind::Int4);
  if (!buffer.empty()) {
    Buffer packed = Buffer::pack_i4(buffer.as_slice());
    buffer.reset();
    buffer = std::move(packed);
  }
  validate_or_stop(*this);
  return std::move(*this);
}

Tensor Tensor::decode_i4() && {
  if (!element_type.is_int4()) return std::move(*this);
  element_type = with_kind(element_type, ElementKind::Int4Decoded);
  if (!buffer.empty()) {
    std::uint64_t n = shape.aligned_volume();
    std::span<const std::uint8_t> packed = buffer.as_slice();
    // A buffer shorter than the shape gives fewer values and fails the check.
    std::uint64_t count = std::min<std::uint64_t>(n, checked_mul<std::uint64_t>(packed.size(), 2));
    std::vector<std::uint8_t> values(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
      std::uint8_t byte = packed[i / 2];
      values[i] = i4::from_nibble(i % 2 == 0 ? byte : static_cast<std::uint8_t>(byte >> 4)).bits();
    }
    buffer.reset();
    buffer = Buffer::from_vec(std::move(values));
  }
  validate_or_stop(*this);
  return std::move(*this);
}

Tensor Tensor::decode_double_i4() && {
  if (!element_type.is_double_int4()) return std::move(*this);
  element_type = with_kind(element_type, ElementKind::Int4Decoded);
  BufferShape* b = shape.get_if<BufferShape>();
  if (b == nullptr) panic("not implemented");
  b->widen_tail(2);
  if (!buffer.empty()) {
    std::vector<std::int8_t> values = buffer.unpack_i4();
    buffer.reset();
    buffer = Buffer::from_vec(std::move(values));
  }
  validate_or_stop(*this);
  return std::move(*this);
}

void Tensor::fill_zeros() {
  std::uint64_t n = shape.aligned_volume();
  Buffer zeros;
  switch (element_type.kind()) {
    case ElementKind::Float32:
    case ElementKind::Float64:
    case ElementKind::Bfloat16:
    case ElementKind::Float16:
    case ElementKind::Bool:
      zeros = Buffer::create(element_type.bytes_for_elements(n));
      break;
    case ElementKind::Uint8:
    case ElementKind::Int8:
      zeros = filled(n, static_cast<std::uint8_t>(element_type.zero_point()));
      break;
    case ElementKind::Int16:
      zeros = filled(n, static_cast<std::uint16_t>(element_type.zero_point()));
      break;
    case ElementKind::Int32:
      zeros = filled(n, element_type.zero_point());
      break;
    case ElementKind::Int4Decoded:
      zeros = filled(n, i4(element_type.zero_point()).bits());
      break;
    case ElementKind::Int4:
      zeros = Buffer::pack_i4(n, i4(element_type.zero_point()).bits());
      break;
    case ElementKind::DoubleInt4:
      zeros =
          Buffer::pack_i4(checked_mul<std::uint64_t>(n, 2), i4(element_type.zero_point()).bits());
      break;
    case ElementKind::Float8e4m3:
    case ElementKind::Float8e5m2:
      not_yet_implemented();
    case ElementKind::RawInt4:
    case ElementKind::RawInt8:
    case ElementKind::RawUint8:
    case ElementKind::RawInt16:
    case ElementKind::RawInt32:
      panic("internal error: entered unreachable code");
    case ElementKind::RawInt64:
      element_type.zero_point();  // stops: the raw types have no zero point
      panic("internal error: entered unreachable code");
  }
  buffer.reset();
  buffer = std::move(zeros);
}

void Tensor::fill_zero_bits() {
  std::uint64_t n = shape.volume();
  if (element_type.is_float8e4m3() || element_type.is_float8e5m2()) not_yet_implemented();
  Buffer zeros = Buffer::create(element_type.bytes_for_elements(n));
  buffer.reset();
  buffer = std::move(zeros);
}

Tensor Tensor::zeros_per_slice(std::uint64_t width) {
  AxisSizeMap map{{Axis::Batch, 1},
                  {Axis::HeightOuter, 1},
                  {Axis::ChannelOuter, config::global_config().num_slices},
                  {Axis::Height, 1},
                  {Axis::Channel, 1},
                  {Axis::Width, width}};
  auto shape = LoweredActivationShape::new_checked(std::move(map), 3);
  if (!shape) panic_failed(shape.error().debug());
  auto type = ElementType::new_int8(0, 1.0);
  if (!type) panic_failed(type.error().debug());
  Tensor t(std::move(*shape), std::move(*type));
  t.fill_zeros();
  return t;
}

}  // namespace npu
