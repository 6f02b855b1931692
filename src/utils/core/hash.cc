#include "utils/core/hash.h"

namespace npu::hash_detail {

std::uint64_t hash_bytes(const void* data, std::size_t size) {
  // 64-bit FNV-1a over 8-byte words, finished with the mixer.
  const auto* p = static_cast<const unsigned char*>(data);
  std::uint64_t h = 0xcbf29ce484222325ULL ^ size;
  while (size >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0x100000001b3ULL;
    h ^= h >> 29;
    p += 8;
    size -= 8;
  }
  std::uint64_t tail = 0;
  // An empty range may have no storage at all (a null pointer).
  if (size != 0) std::memcpy(&tail, p, size);
  h = (h ^ tail) * 0x100000001b3ULL;
  return mix(h);
}

}  // namespace npu::hash_detail
