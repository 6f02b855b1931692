#pragma once
// Equal chunks copied between one byte list and a list of byte slices: the
// code generator spreads tensor data over per-slice memory images and gathers
// the used part of every slice into one image.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace npu::utils {

// `total` bytes: chunk i (of total / count bytes) is bytes offset.. of slice
// first + stride * i. count must be positive and divide total; every addressed
// slice and byte range must exist.
std::vector<std::uint8_t> gather_chunks(std::span<const std::span<const std::uint8_t>> slices,
                                        std::size_t first, std::size_t offset, std::size_t total,
                                        std::size_t count, std::size_t stride);

// Writes chunk i of `source` (length / count bytes) to bytes offset.. of slice
// first + i. An empty source writes nothing and checks nothing.
void scatter_chunks(std::span<const std::span<std::uint8_t>> slices, std::size_t first,
                    std::size_t offset, std::size_t count, std::span<const std::uint8_t> source);

}  // namespace npu::utils
