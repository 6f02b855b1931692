#pragma once
// Helpers of the tensor-unit block tests: little-endian byte sequences written
// out field by field, a round-trip expectation, and small sample values.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "ir/tu_ops/sequencer.h"
#include "ir_common/axis/axis_tag.h"
#include "ir_common/element_type.h"
#include "ir_common/shape/buffer_shape.h"
#include "utils/core/stored.h"
#include "utils/core/testing.h"

namespace npu::ir::tu_ops::tessaryn::testing {

// Expected bytes, appended field by field.
struct Bytes {
  std::vector<std::uint8_t> v;

  Bytes& u8(std::uint8_t x) {
    v.push_back(x);
    return *this;
  }
  Bytes& u32(std::uint32_t x) { return le(x, 4); }
  Bytes& u64(std::uint64_t x) { return le(x, 8); }
  Bytes& raw(std::initializer_list<std::uint8_t> xs) {
    v.insert(v.end(), xs.begin(), xs.end());
    return *this;
  }
  template <typename T>
  Bytes& value(const T& x) {
    auto b = stored::encode(x);
    v.insert(v.end(), b.begin(), b.end());
    return *this;
  }

 private:
  Bytes& le(std::uint64_t x, int n) {
    for (int i = 0; i < n; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
    return *this;
  }
};

// Encode, decode, compare, encode again; the size pass gives the length.
template <typename T>
void expect_round_trip(const T& value) {
  auto bytes = stored::encode(value);
  EXPECT_EQ(stored::stored_size(value), bytes.size());
  auto back = stored::decode<T>(bytes);
  ASSERT_TRUE(back) << back.error().display();
  EXPECT_EQ(*back, value) << to_debug(value);
  EXPECT_EQ(stored::encode(*back), bytes);
}

// The first `n` bytes of `bytes`.
inline std::vector<std::uint8_t> prefix(const std::vector<std::uint8_t>& bytes, std::size_t n) {
  return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)};
}

inline BufferShape sample_shape() {
  return BufferShape{{AxisTagSize(tag_label("C"), 2)},
                     {AxisTagSize(tag_label("H"), 3)},
                     {AxisTagSize(tag_label_stride("W", 2), 4)},
                     32};
}

inline ElementType f32() {
  return ElementType::Float32{};
}

inline Sequencer sample_sequencer() {
  Projection projection{{AxisDesc(4, 1, tag_label("W")), AxisDesc(3, 4, tag_label("H"))}, 8};
  return Sequencer{sample_shape(), f32(), projection, 64, true};
}

}  // namespace npu::ir::tu_ops::tessaryn::testing
