#pragma once
// Helpers of the stored-form tests of the operator kinds: a byte builder for
// expected bytes, decoding in one step, and the shared round-trip check.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ir_common/stored_testing.h"
#include "ir_common/tensor/tensor_index.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::testing {

inline TensorIndex T(std::uint64_t i) {
  return TensorIndex(i);
}

// Little-endian bytes, appended piece by piece.
struct Bytes {
  std::vector<std::uint8_t> v;

  Bytes& u8(std::uint8_t x) {
    v.push_back(x);
    return *this;
  }
  Bytes& u32(std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
    return *this;
  }
  Bytes& u64(std::uint64_t x) {
    for (int i = 0; i < 8; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
    return *this;
  }
  Bytes& f32(float x) { return u32(std::bit_cast<std::uint32_t>(x)); }
  Bytes& raw(std::span<const std::uint8_t> bytes) {
    v.insert(v.end(), bytes.begin(), bytes.end());
    return *this;
  }
  operator std::vector<std::uint8_t>() const { return v; }  // NOLINT: implicit on purpose
};

// Encode, size pass, decode to an equal value, encode to the same bytes.
using npu::testing::expect_round_trip;

// The value that `bytes` decode to; a failure stops the test with its message.
template <typename V>
V decoded(const std::vector<std::uint8_t>& bytes) {
  auto r = stored::decode<V>(bytes);
  if (!r) throw std::runtime_error(r.error().message());
  return std::move(r).value();
}

// The message of the error that decoding `bytes` as a V gives.
template <typename V>
std::string decode_error(const std::vector<std::uint8_t>& bytes) {
  auto r = stored::decode<V>(bytes);
  return r ? "<no error>" : r.error().message();
}

}  // namespace npu::ir::testing
