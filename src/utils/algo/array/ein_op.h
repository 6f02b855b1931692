#pragma once
// The einsum step of tensor kernels: two operands of equal shape multiplied
// element by element, the products folded over the trailing axes.

#include <cstdint>
#include <vector>

#include "utils/algo/ndarray.h"

namespace npu::utils {

// For operands of rank n and equal lengths: the (n - r)-axis result whose
// element at index i is g(...g(g(e, x1 * y1), x2 * y2)..., xm * ym) over the
// element pairs of the last r axes at i, in row-major order; returned in
// row-major order. r above n panics with "attempt to subtract with overflow";
// operands of another rank or other lengths panic. For 32-bit integers every
// product is overflow-checked ("attempt to multiply with overflow").
std::vector<float> ein_op_contract(NdView<float> lhs, NdView<float> rhs,
                                   float (*fold)(float, float), std::uint64_t reduced,
                                   float identity);
std::vector<std::int32_t> ein_op_contract(NdView<std::int32_t> lhs, NdView<std::int32_t> rhs,
                                          std::int32_t (*fold)(std::int32_t, std::int32_t),
                                          std::uint64_t reduced, std::int32_t identity);

}  // namespace npu::utils
