#pragma once
// Helpers of the instruction-set tests: little-endian byte strings and the
// round trip of the stored form.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

#include "utils/core/stored.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

namespace npu::isa::testing {

using Bytes = std::vector<std::uint8_t>;

// Appends the little-endian bytes of `value`.
template <typename T>
Bytes& put(Bytes& out, T value) {
  std::uint8_t b[sizeof(T)];
  std::memcpy(b, &value, sizeof(T));
  out.insert(out.end(), b, b + sizeof(T));
  return out;
}

inline Bytes cat(std::initializer_list<std::span<const std::uint8_t>> parts) {
  Bytes out;
  for (auto p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Writing gives bytes of the size the size pass announced; reading them back
// gives an equal value, which writes the same bytes again.
template <typename T>
Bytes expect_round_trip(const T& value) {
  Bytes bytes = stored::encode(value);
  EXPECT_EQ(stored::stored_size(value), bytes.size()) << to_debug(value);
  auto back = stored::decode<T>(bytes);
  if (!back) {
    ADD_FAILURE() << back.error().display() << " reading " << to_debug(value);
    return bytes;
  }
  EXPECT_TRUE(*back == value) << to_debug(*back) << "\n  != " << to_debug(value);
  EXPECT_EQ(stored::encode(*back), bytes) << to_debug(value);
  return bytes;
}

}  // namespace npu::isa::testing
