#pragma once
// Byte sizes of shapes and tensors: the element count a shape occupies
// (alignment padding included) in bytes of an element type, and the same
// rounded up to the granules of device memory.
//
//   size_in_bytes(shape, ElementType::Int4{...})   // (aligned volume + 1) / 2
//   aligned_size_in_bytes(tensor)                   // rounded to the DRAM bulk
//
// Every count is unsigned 64-bit and overflow-checked (an overflow stops);
// a granule of 0 in the hardware configuration stops. `Tensor::size_in_bytes`
// and `Tensor::has_data` are members of the tensor record.

#include <cstdint>

#include "ir_common/shape/shape_fwd.h"
#include "ir_common/tensor/tensor_fwd.h"

namespace npu {

// Bytes of the shape's aligned volume.
std::uint64_t size_in_bytes(const TensorShape& shape, const ElementType& type);
// Bytes of the aligned volume of a projection shape.
std::uint64_t size_in_bytes(const ProjectionShape& shape, const ElementType& type);
// Bytes of a buffer shape: its slice volume times the product of its
// partition sizes, each rounded up to a power of two (0 and 1 count as 1).
std::uint64_t size_in_bytes(const BufferShape& shape, const ElementType& type);

// Bytes from the start of the buffer to one past the last element a
// projection shape reaches: the in-slice base plus the largest offset its
// axes reach together (negative strides reach furthest at index 0), plus 1;
// 0 when an axis has size 0. The partitioning and tail bases must be 0 and
// the in-slice base must not be negative, else a stop.
std::uint64_t span_size_in_bytes(const ProjectionShape& shape, const ElementType& type);

// Bytes of `count` elements of the tensor's element type.
std::uint64_t bytes_for_elements(const Tensor& tensor, std::uint64_t count);

// `Tensor::size_in_bytes` rounded up to `Config::size_dram_bulk` for shapes
// that need no tensor alignment (labeled, tagged, strided, wrapped scalar),
// to `Config::dram_bulk_bytes_per_pe` for all others.
std::uint64_t aligned_size_in_bytes(const Tensor& tensor);

// The placement size in device memory: on Tessaryn `Tensor::size_in_bytes`
// rounded up to `Config::physical_page_size`; on the other generations the
// shape must need tensor alignment ("assertion failed:
// self.shape.needs_tensor_alignment()") and the size is rounded up to
// `Config::dram_bulk_bytes_per_pe`.
std::uint64_t size_in_bytes_with_tensor_alignment(const Tensor& tensor);

// `Tensor::size_in_bytes` rounded up to `Config::dram_bulk_bytes_per_pe`;
// the shape must need tensor alignment (the same stop).
std::uint64_t size_in_bytes_with_dram_alignment(const Tensor& tensor);

// The tensor with a new zero-filled buffer of exactly `Tensor::size_in_bytes`
// bytes in place of its old one.
Tensor with_new_buffer(Tensor tensor);

}  // namespace npu
