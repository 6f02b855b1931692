#pragma once
// Growing chosen axes of a tensor, with the lowest value or the zero of its
// element type in every new element.

#include <cstdint>
#include <span>
#include <vector>

#include "ir_common/shape/tensor_shape.h"
#include "ir_common/tensor/tensor.h"
#include "utils/algo/array/pad.h"
#include "utils/core/record.h"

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

// Grows the axes the entries name (`plan_tensor_padding`) and fills every new
// element with `lowest_value` of the tensor's scalar type when `use_lowest`
// is set, else with `zero_fill_value` of its element type (the zero point of
// a quantized type, of its first parameter when quantized per axis). The data
// is padded by `pad_array` and written back by `set_array_with_shape`: the
// padded shape itself when it has no alignment padding and the tensor is not
// Int4, else the tensor's own shape with the padded sizes. Errors: the typed
// read's (a RawInt4 tensor), `pad_array`'s (a padded size of 0) and the
// write-back's; a failure leaves the tensor unchanged. An empty entry list
// still gives the tensor storage of its own.
Result<void> pad(Tensor& tensor, std::span<const PadEntry> entries, bool use_lowest);

}  // namespace npu
