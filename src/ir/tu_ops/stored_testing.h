#pragma once
// Helpers of the stored-form tests of the tensor-unit records: byte strings
// built from numbers and parts, and the round-trip expectation.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "ir_common/axis/axis_tag.h"
#include "ir_common/element_type.h"
#include "ir_common/shape/buffer_shape.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::tu_ops::stored_testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes u32_bytes(std::uint32_t v) {
  Bytes b(4);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
  return b;
}

inline Bytes u64_bytes(std::uint64_t v) {
  Bytes b(8);
  for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
  return b;
}

// The parts one after the other.
inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

template <typename T>
Bytes enc(const T& value) {
  return stored::encode(value);
}

// Writing gives as many bytes as the size pass says, reading them back gives
// an equal value, and writing that value again gives the same bytes.
template <typename T>
void expect_round_trip(const T& value) {
  SCOPED_TRACE(to_debug(value));
  Bytes bytes = stored::encode(value);
  EXPECT_EQ(bytes.size(), stored::stored_size(value));
  auto back = stored::decode<T>(bytes);
  ASSERT_TRUE(back.has_value()) << back.error().display();
  EXPECT_TRUE(*back == value);
  EXPECT_EQ(stored::encode(*back), bytes);
}

template <typename... T>
void expect_round_trips(const T&... values) {
  (expect_round_trip(values), ...);
}

// The message of a failed read of a T from `bytes`.
template <typename T>
std::string read_error(const Bytes& bytes) {
  auto r = stored::decode<T>(bytes);
  if (r) return "<no error>";
  return r.error().display();
}

// A small buffer shape: one axis in each of the three lists.
inline BufferShape small_shape() {
  BufferShape s;
  s.partitioning_shape = {AxisTagSize(tag_label("C/o"), 2)};
  s.in_slice_shape = {AxisTagSize(tag_label("H"), 3)};
  s.tail_shape = {AxisTagSize(tag_label_stride("C/i", 1), 8)};
  s.tail_shape_alignment = 8;
  return s;
}

inline ElementType bf16() {
  return ElementType(ElementType::Bfloat16{});
}

}  // namespace npu::ir::tu_ops::stored_testing
