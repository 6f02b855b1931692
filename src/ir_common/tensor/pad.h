#pragma once
// Growing chosen axes of a tensor, with the lowest value or the zero of its
// element type in every new element.

#include <cstdint>
#include <span>
#include <vector>

#include "ir_common/shape/tensor_shape.h"
#include "utils/array/pad.h"
#include "utils/record.h"

namespace npu {

// Pad axis `axis` (a position in the shape's axis order) with `before` new
// elements in front of its data and `after` behind it.
struct PadEntry {
  std::uint8_t axis = 0;
  std::uint64_t before = 0;
  std::uint64_t after = 0;
  NPU_RECORD(PadEntry, axis, before, after)
};

// The padded shape and the (before, after) pair of every axis. Entries are
// read in order; each checks the stride of its axis in the shape as the
// entries before it left it (a stride of 0 stops with an inequality
// assertion), sets the axis to its size before the call plus before plus
// after (an overflow stops with "attempt to add with overflow") and replaces
// the pair of the axis; a later entry of an axis wins. A position beyond the
// axes stops; so does an amount or size at or above 2^63, which no array
// axis can hold.
struct TensorPadPlan {
  TensorShape shape;
  std::vector<utils::PadPair> pairs;
};
TensorPadPlan plan_tensor_padding(const TensorShape& shape, std::span<const PadEntry> entries);

}  // namespace npu
