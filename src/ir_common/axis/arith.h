#pragma once
// Integer helpers of the layout arithmetic: the integer helpers of
// utils/core/integer.h under their layout names, products, permutation checks
// and inverses, row-major strides. All overflow-checked.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "utils/algo/permutation.h"
#include "utils/core/integer.h"

namespace npu::arith {

using utils::align_up;
using utils::div_ceil;
using utils::gcd;
using utils::is_pow2;
using utils::lcm;
using utils::next_pow2;

// The product of the values (1 for none), overflow-checked.
std::uint64_t product(std::span<const std::uint64_t> values);
inline std::uint64_t product(std::initializer_list<std::uint64_t> values) {
  return product(std::span<const std::uint64_t>(values.begin(), values.size()));
}

using utils::is_permutation;

// q with q[p[i]] = i; an entry not below the length stops.
std::vector<std::uint64_t> inverse_permutation(std::span<const std::uint64_t> p);

// The row-major strides of a size list (innermost 1).
std::vector<std::uint64_t> row_major_strides(std::span<const std::uint64_t> sizes);

}  // namespace npu::arith
