#pragma once
// Helpers of the stored-form tests: byte sequences written as hex text, and
// the one check every stored value passes (exact bytes, size pass equal to
// the length, decode gives an equal value, encode again gives the same bytes).

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "utils/core/error.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::testing {

using Bytes = std::vector<std::uint8_t>;

// "05 00 0a" -> {5, 0, 10}; spaces and commas are skipped.
inline Bytes hex(std::string_view text) {
  Bytes out;
  int high = -1;
  for (char c : text) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  if (high >= 0) ADD_FAILURE() << "odd number of hex digits in \"" << text << "\"";
  return out;
}

// The concatenation of byte sequences.
inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Little-endian numbers.
inline Bytes u32le(std::uint32_t v) {
  Bytes out(4);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
  return out;
}
inline Bytes u64le(std::uint64_t v) {
  Bytes out(8);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
  return out;
}
// A stored string: the u64 byte count, then the bytes.
inline Bytes str(std::string_view s) {
  Bytes out = u64le(s.size());
  out.insert(out.end(), s.begin(), s.end());
  return out;
}

// `value` stores as exactly `expected`, its size pass agrees, and the bytes
// read back as an equal value that stores as the same bytes again.
template <typename T>
void expect_stored(const T& value, const Bytes& expected) {
  Bytes bytes = stored::encode(value);
  EXPECT_EQ(bytes, expected) << to_debug(value);
  EXPECT_EQ(stored::stored_size(value), bytes.size()) << to_debug(value);
  Result<T> back = stored::decode<T>(bytes);
  ASSERT_TRUE(back.has_value()) << back.error().debug();
  EXPECT_EQ(*back, value) << to_debug(value);
  EXPECT_EQ(stored::encode(*back), bytes) << to_debug(value);
}

// The same without fixed bytes: a round trip of a representative value.
template <typename T>
void expect_round_trip(const T& value) {
  Bytes bytes = stored::encode(value);
  EXPECT_EQ(stored::stored_size(value), bytes.size()) << to_debug(value);
  Result<T> back = stored::decode<T>(bytes);
  ASSERT_TRUE(back.has_value()) << back.error().debug();
  EXPECT_EQ(*back, value) << to_debug(value);
  EXPECT_EQ(stored::encode(*back), bytes) << to_debug(value);
}

}  // namespace npu::testing
