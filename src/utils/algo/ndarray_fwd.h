#pragma once
// Declarations of the n-dimensional array types (ndarray.h), for headers that
// only name them in signatures.

namespace npu {

template <typename E>
class NdViewOf;
template <typename T>
using NdView = NdViewOf<const T>;
template <typename T>
using NdViewMut = NdViewOf<T>;
template <typename T>
class NdArray;

}  // namespace npu
