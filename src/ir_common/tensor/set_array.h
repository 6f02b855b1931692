#pragma once
// Writing an array into a tensor as its new data.
//
// The tensor keeps its shape kind (labels, alignment, partitioning), element
// type, name, source and buffer type; its sizes become the array's extents
// and it gets fresh zero-filled storage of exactly the size its shape and
// element type need, holding the array's elements in the tensor's own layout
// (alignment positions stay zero). An Int4 tensor, written only from an i4
// array, gets its values packed two to a byte. The array is read by logical
// index, so a permuted, reversed or broadcast view gives the same storage as
// its row-major copy; it may even view the tensor's own data.
//
// A call that fails leaves the tensor exactly as it was: its shape, data and
// memory. Errors:
//   - the array's axis count differs from the shape's: "invalid new sizes:
//     self.ndim() (<n>) != sizes.len() (<m>)";
//   - an Int4 tensor and an array of another type than i4:
//     "TypeId::of::<A>() (<T>) != TypeId::of::<i4>() (npu_alu::types::i4)";
//   - an element type T does not store (every RawInt4 tensor): the typed
//     view's "Invalid type reference of `<T>` to tensor of type `<type>`";
//   - an array that cannot be broadcast to the layout's extents;
//   - `Tensor::validate` of the result.

#include "ir_common/tensor/tensor_fwd.h"
#include "utils/algo/ndarray_fwd.h"
#include "utils/core/error.h"

namespace npu {

template <typename T>
Result<void> set_array(Tensor& tensor, NdView<T> array);

// Installs `array` under `shape` (whose sizes are the array's extents). When
// the tensor is not Int4 and `shape` has no alignment padding, `shape` itself
// becomes the tensor's shape; otherwise `shape` is dropped and the array is
// written by `set_array`, the tensor's own shape taking its extents.
template <typename T>
Result<void> set_array_with_shape(Tensor& tensor, TensorShape shape, NdView<T> array);

// Replaces the shape alone: nothing is checked and the buffer stays.
void set_shape(Tensor& tensor, TensorShape shape);

// The number of elements without alignment padding.
std::uint64_t volume(const Tensor& tensor);

}  // namespace npu
