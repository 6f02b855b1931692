#pragma once
// Helpers of the stored-form tests of the tensor-unit records: the shared
// byte builders and round-trip expectation, and small shapes and types.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "ir_common/axis/axis_tag.h"
#include "ir_common/element_type.h"
#include "ir_common/shape/buffer_shape.h"
#include "ir_common/stored_testing.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::tu_ops::stored_testing {

using npu::testing::Bytes;
using npu::testing::cat;
using npu::testing::expect_round_trip;
using npu::testing::u32le;
using npu::testing::u64le;

template <typename T>
Bytes enc(const T& value) {
  return stored::encode(value);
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
