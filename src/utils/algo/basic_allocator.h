#pragma once
// A bump allocator of address space: every request is placed right after the
// previous one, nothing is freed, and the running offset is the space used.
// It hands out offsets only, converted to the address type T through
// `AddressFromOffset<T>` (aligned numbers convert with `align::aligned_div`;
// other address types specialise it next to their declaration).

#include <cstdint>
#include <expected>
#include <string>

#include "utils/core/align.h"
#include "utils/core/checked.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu::utils {

template <typename T>
struct AddressFromOffset;

template <AlignmentKind K>
struct AddressFromOffset<AlignedNum<K>> {
  static std::expected<AlignedNum<K>, AlignError> convert(std::uint64_t offset) {
    return align::aligned_div<K>(offset);
  }
};

// A request that does not fit: "Out of memory (requested: 128, capacity: 100)".
struct OutOfMemory {
  std::uint64_t requested = 0;
  std::uint64_t capacity = 0;
  NPU_RECORD(OutOfMemory, requested, capacity)

  std::string display() const;
};
void npu_display(std::string& out, const OutOfMemory& e);

template <typename T>
struct BasicAllocator {
  // The largest end offset that may be handed out (UINT64_MAX: no limit).
  std::uint64_t capacity = 0;
  // The first free byte; the space used so far.
  std::uint64_t offset = 0;
  // Every start and every size is rounded up to it; never 0.
  std::uint64_t alignment = 1;

  // Places `size` bytes after the previous request and answers the start.
  // Out of capacity leaves the allocator unchanged; a start the address type
  // cannot hold is an error with the space already counted.
  Result<T> allocate(std::uint64_t size) {
    std::uint64_t start = align_up(offset, alignment);
    std::uint64_t padded = align_up(size, alignment);
    std::uint64_t end = checked_add(start, padded);
    if (end > capacity) return fail(Error(OutOfMemory{end, capacity}.display()));
    offset = end;
    auto address = AddressFromOffset<T>::convert(start);
    if (!address) return fail(address.error().to_error());
    return *address;
  }
};

}  // namespace npu::utils
