#pragma once
// The feed buffer in front of the dot-product engine: initial operations on
// the fetched rows (left zero padding, slicing), a sliding window, tiling, and
// an optional transpose or shifted start dimension.

#include <cstdint>
#include <variant>
#include <vector>

#include "ir_common/element_type.h"
#include "ir_common/shape/buffer_shape.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir::tu_ops::tessaryn {

// The alternatives of an enum with data are records named `EnumVariant`,
// reached as `Enum::Variant` and printed by the variant's name.

struct InitialOperationZeroPadLeft {
  std::uint64_t amount = 0;
  NPU_RECORD_NAMED(InitialOperationZeroPadLeft, "ZeroPadLeft", amount)
};
struct InitialOperationSlice {
  std::uint64_t offset = 0;
  NPU_RECORD_NAMED(InitialOperationSlice, "Slice", offset)
};
struct InitialOperation {
  using ZeroPadLeft = InitialOperationZeroPadLeft;
  using Slice = InitialOperationSlice;
  std::variant<ZeroPadLeft, Slice> value;
  NPU_TRANSPARENT(InitialOperation, value)
};

struct OptionInitialShiftDimNone {
  NPU_RECORD_NAMED(OptionInitialShiftDimNone, "None")
};
struct OptionInitialShiftDimSome {
  std::uint64_t initial_shift_dim = 0;
  NPU_RECORD_NAMED(OptionInitialShiftDimSome, "Some", initial_shift_dim)
};
struct OptionInitialShiftDim {
  using None = OptionInitialShiftDimNone;
  using Some = OptionInitialShiftDimSome;
  std::variant<None, Some> value;
  NPU_TRANSPARENT(OptionInitialShiftDim, value)
};

struct Sliding {
  std::uint64_t window_size = 0;
  std::vector<std::uint64_t> frame_sizes;
  std::uint64_t step = 0;
  NPU_RECORD(Sliding, window_size, frame_sizes, step)
};

struct FeedBuffer {
  BufferShape input_shape;
  ElementType element_type;
  std::vector<InitialOperation> operations;
  Sliding sliding;
  std::vector<std::uint64_t> tilings;
  std::uint64_t num_channels = 1;
  bool input_transpose = false;
  OptionInitialShiftDim initial_shift_dim;
  NPU_RECORD(FeedBuffer, input_shape, element_type, operations, sliding, tilings, num_channels,
             input_transpose, initial_shift_dim)
};
NPU_RECORD_FORMS(FeedBuffer)

}  // namespace npu::ir::tu_ops::tessaryn
