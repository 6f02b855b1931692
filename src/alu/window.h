#pragma once
// Size arithmetic of one-dimensional sliding windows: how many positions a
// window takes over an input, which input lengths give an output length, and
// how far a dilated kernel reaches. Every product and sum is overflow-checked.

#include <cstdint>
#include <utility>

namespace npu::alu {

// (kernel - 1) * dilation + 1; a kernel of 0 stops with "kernel(0) > 0".
std::uint64_t dilated_kernel_size(std::uint64_t kernel, std::uint64_t dilation);

// The number of window positions: floor((input - e) / stride) + 1 with e the
// dilated kernel extent. Stops when input < e ("input({}) >= kernel({})") and
// on a stride of 0.
std::uint64_t sliding_window_output_size(std::uint64_t input, std::uint64_t kernel,
                                         std::uint64_t stride, std::uint64_t dilation);

// The smallest and the largest input length that give `output` positions.
std::pair<std::uint64_t, std::uint64_t> sliding_window_input_size(std::uint64_t output,
                                                                  std::uint64_t kernel,
                                                                  std::uint64_t stride,
                                                                  std::uint64_t dilation);

}  // namespace npu::alu
