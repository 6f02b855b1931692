#include "utils/algo/dp/table_memory.h"

namespace npu::utils::dp {

namespace table_memory_detail {
std::atomic<std::uint64_t> live_bytes{0};
}  // namespace table_memory_detail

std::uint64_t live_table_bytes() {
  return table_memory_detail::live_bytes.load(std::memory_order_relaxed);
}

}  // namespace npu::utils::dp
