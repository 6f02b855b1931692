#include "ir_primitive/reduce_tensor.h"

#include <limits>
#include <type_traits>
#include <vector>

#include "ir_common/tensor/tensor.h"
#include "ir_common/tensor/typed_view.h"
#include "utils/algo/array/reduce.h"

namespace npu::prim {

namespace {

template <typename T>
constexpr bool is_half = std::is_same_v<T, f16> || std::is_same_v<T, bf16>;

template <typename T>
struct Limits {
  static constexpr T lowest() { return std::numeric_limits<T>::lowest(); }
  static constexpr T largest() { return std::numeric_limits<T>::max(); }
};
template <>
struct Limits<f16> {
  static constexpr f16 lowest() { return f16::from_bits(0xFBFF); }
  static constexpr f16 largest() { return f16::from_bits(0x7BFF); }
};
template <>
struct Limits<bf16> {
  static constexpr bf16 lowest() { return bf16::from_bits(0xFF7F); }
  static constexpr bf16 largest() { return bf16::from_bits(0x7F7F); }
};

template <typename T>
float widen(T v) {
  return v.to_f32();
}

template <typename T>
T add(T a, T b) {
  if constexpr (std::is_integral_v<T>) {
    return static_cast<T>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
  } else if constexpr (is_half<T>) {
    return T::from_f32(widen(a) + widen(b));
  } else {
    return a + b;
  }
}

template <typename T>
T mul(T a, T b) {
  if constexpr (std::is_integral_v<T>) {
    return static_cast<T>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
  } else if constexpr (is_half<T>) {
    return T::from_f32(widen(a) * widen(b));
  } else {
    return a * b;
  }
}

template <typename T>
bool less(T a, T b) {
  if constexpr (is_half<T>) {
    return widen(a) < widen(b);
  } else {
    return a < b;
  }
}

}  // namespace

template <typename T>
T reduce_identity(ReduceOpKind op) {
  switch (op) {
    case ReduceOpKind::Add:
      if constexpr (is_half<T>)
        return T::from_bits(0);
      else
        return T(0);
    case ReduceOpKind::Mul:
      if constexpr (std::is_same_v<T, f16>)
        return f16::from_bits(0x3C00);
      else if constexpr (std::is_same_v<T, bf16>)
        return bf16::from_bits(0x3F80);
      else
        return T(1);
    case ReduceOpKind::Max:
      return Limits<T>::lowest();
    case ReduceOpKind::Min:
      return Limits<T>::largest();
    case ReduceOpKind::Sub:
    case ReduceOpKind::Div:
      break;
  }
  panic("No identity value for operator {}", record::enum_name(op));
}

template <typename T>
Result<Buffer> reduce_tensor(const Tensor& tensor, std::span<const std::uint64_t> axes,
                             ReduceOpKind op) {
  NdArray<T> data = NPU_TRY(array_view<T>(tensor)).to_owned();
  const std::vector<std::uint64_t> reduced_axes(axes.begin(), axes.end());
  const T init = reduce_identity<T>(op);
  auto fold = [&](auto combine) {
    return utils::reduce_array(data.view(), reduced_axes, init, combine, std::nullopt, false);
  };
  NdArray<T> result;
  switch (op) {
    case ReduceOpKind::Add:
      result = fold([](T acc, T x) { return add(acc, x); });
      break;
    case ReduceOpKind::Mul:
      result = fold([](T acc, T x) { return mul(acc, x); });
      break;
    case ReduceOpKind::Max:
      result = fold([](T acc, T x) { return less(acc, x) ? x : acc; });
      break;
    case ReduceOpKind::Min:
      result = fold([](T acc, T x) { return less(x, acc) ? x : acc; });
      break;
    case ReduceOpKind::Sub:
    case ReduceOpKind::Div:
      // reduce_identity has stopped already.
      break;
  }
  return Buffer::from_vec(result.to_vec());
}

#define NPU_PRIM_REDUCE_INSTANTIATE_(T)                                                   \
  template T reduce_identity<T>(ReduceOpKind);                                            \
  template Result<Buffer> reduce_tensor<T>(const Tensor&, std::span<const std::uint64_t>, \
                                           ReduceOpKind);
NPU_PRIM_REDUCE_TYPES_(NPU_PRIM_REDUCE_INSTANTIATE_)
#undef NPU_PRIM_REDUCE_INSTANTIATE_

}  // namespace npu::prim
