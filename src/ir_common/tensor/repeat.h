#pragma once
// Rebuilding tensor data along axes: tiling along one axis, placing data on
// the diagonal of two enlarged axes, and the value range of a tensor.

#include <cstdint>
#include <span>
#include <utility>

#include "numeric/float8.h"
#include "numeric/half.h"
#include "numeric/int4.h"
#include "utils/error.h"
#include "utils/ndarray.h"

namespace npu {

// `count` copies of `array` laid one after the other along `axis` (a, b
// repeated twice is a, b, a, b). Errors: "unsupported operation" for a count
// of 0, "out of bounds indexing" for an axis beyond the rank, "arithmetic
// overflow" when the new length or element count overflows.
template <typename T>
Result<NdArray<T>> repeat_array(NdView<T> array, std::size_t axis, std::uint64_t count);

// The array of sizes `sizes` (the array's sizes with axes a and b enlarged
// g times) whose element at index i is array[i with i[a] mod s_a, i[b] mod
// s_b] where i[a] equals i[b], and `fill` everywhere else.
template <typename T>
NdArray<T> expand_diagonal_array(NdView<T> array, std::size_t a, std::size_t b,
                                 std::span<const std::uint64_t> sizes, T fill);

// (min, max) of the values in order; a NaN counts as greater than every
// number. The array must not be empty.
std::pair<double, double> real_range(NdView<double> values);

}  // namespace npu
