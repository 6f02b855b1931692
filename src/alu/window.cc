#include "alu/window.h"

#include "utils/core/checked.h"
#include "utils/core/error.h"

namespace npu::alu {

std::uint64_t dilated_kernel_size(std::uint64_t kernel, std::uint64_t dilation) {
  if (kernel == 0) panic("kernel({}) > 0", kernel);
  return checked_add<std::uint64_t>(checked_mul(kernel - 1, dilation), 1);
}

std::uint64_t sliding_window_output_size(std::uint64_t input, std::uint64_t kernel,
                                         std::uint64_t stride, std::uint64_t dilation) {
  std::uint64_t extent = dilated_kernel_size(kernel, dilation);
  if (input < extent) panic("input({}) >= kernel({})", input, extent);
  std::uint64_t r = input - extent + 1;
  return checked_add(r, checked_sub<std::uint64_t>(stride, 1)) / stride;
}

std::pair<std::uint64_t, std::uint64_t> sliding_window_input_size(std::uint64_t output,
                                                                  std::uint64_t kernel,
                                                                  std::uint64_t stride,
                                                                  std::uint64_t dilation) {
  if (stride == 0) panic("assertion failed: stride >= 1");
  std::uint64_t extent = dilated_kernel_size(kernel, dilation);
  if (output == 0) panic("output should be greater than 0");
  std::uint64_t end = checked_add(checked_mul(output, stride), extent);
  return {end - stride, end - 1};
}

}  // namespace npu::alu
