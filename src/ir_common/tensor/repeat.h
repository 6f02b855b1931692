#pragma once
// Rebuilding tensor data along axes: tiling along one axis, placing data on
// the diagonal of two enlarged axes, and the value range of a tensor.

#include <cstdint>
#include <span>
#include <utility>

#include "ir_common/tensor/tensor_fwd.h"
#include "utils/algo/ndarray_fwd.h"
#include "utils/core/error.h"

namespace npu {

class AxisTag;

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

// Lays `count` copies of the tensor's data one after the other along `axis`
// (`repeat_array`) and writes the result back with `set_array`: the axis
// becomes `count` times as long, element type and shape kind stay. Errors:
// the typed read's, `repeat_array`'s and `set_array`'s; a failure leaves the
// tensor unchanged.
Result<void> repeat_along_axis(Tensor& tensor, std::uint8_t axis, std::uint64_t count);

// Enlarges axes a and b by the factor g and puts the data on the diagonal of
// the (a, b) plane (`expand_diagonal_array`); every other element is the zero
// of the element type (`zero_fill_value`). A quantized type whose parameters
// have different zero points is the error "all the zero-points should be the
// same"; the raw types, shape kinds without sizes by position, an axis beyond
// the sizes and an overflowing size stop. A failure leaves the tensor
// unchanged.
Result<void> expand_diagonal(Tensor& tensor, std::uint8_t a, std::uint8_t b, std::uint64_t g);

// The smallest and the largest real value the tensor holds (a NaN counts as
// greater than every number). A tensor without data answers with the range
// of its element type: (-inf, inf) for the float types, (0, 1) for Bool, the
// smallest min and largest max of a quantized type's parameters; a raw type
// stops. Data of another size than the shape needs stops on an equality
// assertion; an Int4 or DoubleInt4 tensor stops in `dequantize`.
std::pair<double, double> value_range(const Tensor& tensor);

// Appends an axis of `size` with stride 0 and `tag` after the last axis of a
// StridedShape tensor, so that every position along it reads the same data;
// no data moves. Any other shape kind stops with "not implemented".
void append_broadcast_axis(Tensor& tensor, std::uint64_t size, AxisTag tag);

}  // namespace npu
