#pragma once
// Checked typed access to a tensor's data: read and write views as arrays of
// a host scalar type, plain (the stored sizes, stepping over alignment
// padding) or aligned (the aligned sizes, padding included), the packed 4-bit
// values of an Int4 tensor, and owned copies.
//
// A host scalar type T views the element types that
// `ElementType::is_representable<T>` accepts (the columns host type, viewed
// and also viewed as of element_types.def): every type is viewed as its host
// type, Int4Decoded also as int8_t. Packed Int4 and RawInt4 data is viewed by
// none; Int4 is read through `packed_i4_view` or `to_array<i4>`. Any other pairing is the error
// "Invalid type reference of `<T>` to tensor of type `<element type debug>`".
//
// Views borrow the tensor: they stay valid while it is neither changed nor
// dropped, and they cannot be taken of a temporary. A write view makes the
// tensor's memory its own first (copy on write), so copies of the tensor keep
// their bytes; a failed call copies nothing.

#include <cstdint>

#include "ir_common/tensor/tensor.h"
#include "utils/algo/ndarray.h"
#include "utils/core/error.h"

namespace npu {

// The error of a tensor whose element type T does not view
// (`ElementType::is_representable`).
template <typename T>
Error type_reference_error(const ElementType& type);

// Read view over the stored sizes (`TensorShape::array_view`). Errors: the
// type refusal, then "shape range exceeds the buffer(<size>):\n<view>".
template <typename T>
Result<NdView<T>> array_view(const Tensor& tensor);
template <typename T>
Result<NdView<T>> array_view(const Tensor&& tensor) = delete;

// Write view over the stored sizes; the same checks, then copy on write.
template <typename T>
Result<NdViewMut<T>> array_view_mut(Tensor& tensor);

// Views over the aligned sizes, row-major from the buffer's start. Errors, in
// this order: the type refusal, "ProjectionShape does not support aligned
// array view.", the error of `TensorShape::aligned_stride_shape` (a strided
// shape), the range error.
template <typename T>
Result<NdView<T>> aligned_array_view(const Tensor& tensor);
template <typename T>
Result<NdView<T>> aligned_array_view(const Tensor&& tensor) = delete;
template <typename T>
Result<NdViewMut<T>> aligned_array_view_mut(Tensor& tensor);

// The values of an Int4 tensor, one i4 per element, in an owned array.
// Errors: "Invalid type reference of `i4` to tensor of type `<type>`" for
// every other element type, "shape range exceeds the buffer".
Result<NdArray<i4>> packed_i4_view(const Tensor& tensor);

// An owned copy of the data over the stored sizes. Int4 data is unpacked and
// read only as i4; every other type goes through `array_view`.
template <typename T>
Result<NdArray<T>> to_array(const Tensor& tensor);

// The data of a tensor as a read view of T together with what keeps the
// viewed memory alive: a share of the tensor's buffer (nothing is copied) or,
// for Int4, the unpacked values. The view stays valid when the tensor is
// changed or dropped.
template <typename T>
struct DataView {
  Buffer keep;
  NdArray<T> unpacked;
  NdView<T> view;
};
template <typename T>
Result<DataView<T>> data_view(const Tensor& tensor);

}  // namespace npu
