#pragma once
// Accounting of the memory held by planner cost tables. Every cost array
// allocates through `TableAllocator`, which keeps a process-wide count of the
// live bytes; the operations that grow tables refuse ("memory explosion") a
// table that would push the count past the budget, before allocating it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace npu::utils::dp {

// The bytes held by all live cost arrays of the process.
std::uint64_t live_table_bytes();

namespace table_memory_detail {
extern std::atomic<std::uint64_t> live_bytes;
}  // namespace table_memory_detail

template <typename T>
struct TableAllocator {
  using value_type = T;

  TableAllocator() = default;
  template <typename U>
  TableAllocator(const TableAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    T* p = std::allocator<T>{}.allocate(n);
    table_memory_detail::live_bytes.fetch_add(n * sizeof(T), std::memory_order_relaxed);
    return p;
  }
  void deallocate(T* p, std::size_t n) noexcept {
    table_memory_detail::live_bytes.fetch_sub(n * sizeof(T), std::memory_order_relaxed);
    std::allocator<T>{}.deallocate(p, n);
  }
  template <typename U>
  bool operator==(const TableAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace npu::utils::dp
