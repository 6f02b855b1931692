#pragma once
// Helpers of the stored-form tests of the IR records, beside those of
// ir_common/stored_testing.h: golden byte sequences written field by field,
// and the messages of failed reads.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ir_common/stored_testing.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::testing {

// Little-endian bytes, appended value by value.
struct LeBytes {
  std::vector<std::uint8_t> v;

  LeBytes& u8(std::uint8_t x) {
    v.push_back(x);
    return *this;
  }
  LeBytes& u32(std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
    return *this;
  }
  LeBytes& u64(std::uint64_t x) {
    for (int i = 0; i < 8; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
    return *this;
  }
  LeBytes& f32(float x) { return u32(std::bit_cast<std::uint32_t>(x)); }
  LeBytes& add(std::span<const std::uint8_t> bytes) {
    v.insert(v.end(), bytes.begin(), bytes.end());
    return *this;
  }
  LeBytes& zeros(std::size_t n) {
    v.insert(v.end(), n, 0);
    return *this;
  }
  operator const std::vector<std::uint8_t>&() const { return v; }  // NOLINT: implicit
};

// The message of decoding `bytes` as a T, or "<decoded>".
template <typename T>
std::string decode_error(const std::vector<std::uint8_t>& bytes) {
  auto r = stored::decode<T>(bytes);
  return r ? std::string("<decoded>") : r.error().display();
}

// "invalid value: integer `{index}`, expected variant index 0 <= i < {count}".
inline std::string bad_index(std::uint32_t index, std::uint32_t count) {
  return "invalid value: integer `" + std::to_string(index) +
         "`, expected variant index 0 <= i < " + std::to_string(count);
}

}  // namespace npu::testing
