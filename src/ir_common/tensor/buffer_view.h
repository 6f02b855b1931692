#pragma once
// Typed n-dimensional views of a buffer's bytes, placed by a memory view
// (sizes, element strides, element offset; no strides meaning row-major).
// The typed tensor views are built on these; the element type is checked
// by the caller.

#include <cstdint>
#include <string>

#include "ir_common/buffer.h"
#include "ir_common/shape/array_layout.h"
#include "numeric/int4.h"
#include "utils/error.h"
#include "utils/ndarray.h"

namespace npu::tensor_detail {

// The debug text of a memory view as messages show it:
// "ShapeWithStride { shape: [2, 3], stride: [] }".
std::string memory_view_text(const ArrayLayout& layout);

// The number of elements a memory view reaches from its first element, plus
// its offset, in elements; overflow stops.
std::uint64_t memory_view_end(const ArrayLayout& layout);

// A read view of T over the used bytes of `buffer`; the error
// "shape range exceeds the buffer(<size>):\n<memory view>" when the view
// reaches past them. The memory stays shared.
template <typename T>
Result<NdView<T>> buffer_view(const Buffer& buffer, const ArrayLayout& layout);

// The writable twin: the same check first, then the buffer's memory is made
// its own (copy on write). A failed check copies nothing.
template <typename T>
Result<NdViewMut<T>> buffer_view_mut(Buffer& buffer, const ArrayLayout& layout);

// The packed 4-bit values of the used bytes (low half first, two per byte),
// viewed by `layout` and copied into an owned array; the error
// "shape range exceeds the buffer" when the view reaches past 2 x size values.
Result<NdArray<i4>> unpack_i4_array(const Buffer& buffer, const ArrayLayout& layout);

}  // namespace npu::tensor_detail
