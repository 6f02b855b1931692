#include "utils/algo/chunks.h"

#include <cstring>

#include "utils/core/checked.h"
#include "utils/core/error.h"

namespace npu::utils {
namespace {

template <typename Slice>
Slice slice_at(std::span<const Slice> slices, std::size_t index) {
  check_index(index, slices.size());
  return slices[index];
}

void check_range(std::size_t offset, std::size_t end, std::size_t len) {
  if (end > len) panic("range end index {} out of range for slice of length {}", end, len);
  (void)offset;
}

}  // namespace

std::vector<std::uint8_t> gather_chunks(std::span<const std::span<const std::uint8_t>> slices,
                                        std::size_t first, std::size_t offset, std::size_t total,
                                        std::size_t count, std::size_t stride) {
  NPU_ASSERT(checked_rem(total, count) == 0);
  std::size_t chunk = total / count;
  std::vector<std::uint8_t> out;
  out.reserve(total);
  for (std::size_t i = 0; i < count; ++i) {
    auto slice = slice_at(slices, checked_add(first, checked_mul(stride, i)));
    std::size_t end = checked_add(offset, chunk);
    check_range(offset, end, slice.size());
    out.insert(out.end(), slice.begin() + static_cast<std::ptrdiff_t>(offset),
               slice.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return out;
}

void scatter_chunks(std::span<const std::span<std::uint8_t>> slices, std::size_t first,
                    std::size_t offset, std::size_t count, std::span<const std::uint8_t> source) {
  if (source.empty()) return;
  NPU_ASSERT(checked_rem(source.size(), count) == 0);
  std::size_t chunk = source.size() / count;
  for (std::size_t i = 0; i < count; ++i) {
    auto slice = slice_at(slices, checked_add(first, i));
    std::size_t end = checked_add(offset, chunk);
    check_range(offset, end, slice.size());
    if (chunk != 0) std::memcpy(slice.data() + offset, source.data() + chunk * i, chunk);
  }
}

}  // namespace npu::utils
