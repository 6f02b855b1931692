#include "utils/algo/array/ein_op.h"

#include <numeric>

#include "utils/algo/array/einsum.h"
#include "utils/core/checked.h"

namespace npu::utils {

namespace {

template <typename T, typename Multiply>
std::vector<T> contract_trailing(NdView<T> lhs, NdView<T> rhs, T (*fold)(T, T),
                                 std::uint64_t reduced, T identity, Multiply multiply) {
  const std::uint64_t n = lhs.ndim();
  const std::uint64_t kept = checked_sub(n, reduced);
  std::vector<std::uint64_t> labels(n);
  std::iota(labels.begin(), labels.end(), 0);
  std::vector<std::uint64_t> output(labels.begin(),
                                    labels.begin() + static_cast<std::ptrdiff_t>(kept));
  Einsum<T> einsum(LabeledArray<T>(lhs, labels), LabeledArray<T>(rhs, labels), std::move(output));
  NdArray<T> result = std::move(einsum).contract([&](NdView<T> a, NdView<T> b) {
    T acc = identity;
    zip_for_each(a, b, [&](T x, T y) { acc = fold(acc, multiply(x, y)); });
    return acc;
  });
  return result.to_vec();
}

}  // namespace

std::vector<float> ein_op_contract(NdView<float> lhs, NdView<float> rhs,
                                   float (*fold)(float, float), std::uint64_t reduced,
                                   float identity) {
  return contract_trailing(lhs, rhs, fold, reduced, identity,
                           [](float x, float y) { return x * y; });
}

std::vector<std::int32_t> ein_op_contract(NdView<std::int32_t> lhs, NdView<std::int32_t> rhs,
                                          std::int32_t (*fold)(std::int32_t, std::int32_t),
                                          std::uint64_t reduced, std::int32_t identity) {
  return contract_trailing(lhs, rhs, fold, reduced, identity,
                           [](std::int32_t x, std::int32_t y) { return checked_mul(x, y); });
}

}  // namespace npu::utils
