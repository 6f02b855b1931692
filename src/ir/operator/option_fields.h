#pragma once
// The small records and enums that operator kinds hold in their fields, besides
// the window records, clip ranges, axis letters and axis operations they share
// with the rest of the compiler (ir_common/axis/padding.h, ir_common/geometry.h,
// ir_common/axis/axis.h). Every enum is stored as its u32 variant index in
// declaration order, followed by the fields of the variant where it has any.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "ir_common/tensor/tensor_index.h"
#include "utils/core/record.h"

namespace npu::ir {

// Two sizes: the padding before (`first`) and after (`second`) an axis.
struct UsizePair {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  NPU_RECORD(UsizePair, first, second)
};

namespace broadcast_type {
struct Direct {
  NPU_RECORD(Direct)
};
struct Transpose {
  NPU_RECORD(Transpose)
};
// The broadcast follows the bitmap held in the tensor `snoop_bitmap`, which
// counts among the operator's inputs.
struct Custom {
  TensorIndex snoop_bitmap;
  NPU_RECORD(Custom, snoop_bitmap)
};
}  // namespace broadcast_type

// How a low-level transpose broadcasts its data.
struct BroadcastType {
  using Direct = broadcast_type::Direct;
  using Transpose = broadcast_type::Transpose;
  using Custom = broadcast_type::Custom;
  using Variant = std::variant<Direct, Transpose, Custom>;

  Variant value;
  NPU_TRANSPARENT(BroadcastType, value)

  BroadcastType() = default;
  BroadcastType(Direct v) : value(v) {}     // NOLINT: implicit on purpose
  BroadcastType(Transpose v) : value(v) {}  // NOLINT: implicit on purpose
  BroadcastType(Custom v) : value(v) {}     // NOLINT: implicit on purpose
};

// The order in which depth elements spread over height and width; display
// text "CRD" and "DCR".
enum class DepthToSpaceMode { ColumnRowDepth, DepthColumnRow };
NPU_ENUM(DepthToSpaceMode, ColumnRowDepth, DepthColumnRow)
void npu_display(std::string& out, DepthToSpaceMode mode);

// How an operator passes the axis layout of its inputs on to its outputs.
enum class LayoutConversionType { Implicit, Transparent, Attribute, Terminate };
NPU_ENUM(LayoutConversionType, Implicit, Transparent, Attribute, Terminate)

// The attributes of a resize.
enum class CoordinateTransformationMode {
  HalfPixel,
  PytorchHalfPixel,
  AlignCorners,
  Asymmetric,
  TfCropAndResize,
};
NPU_ENUM(CoordinateTransformationMode, HalfPixel, PytorchHalfPixel, AlignCorners, Asymmetric,
         TfCropAndResize)
enum class ResizeMode { Nearest, Linear, Cubic };
NPU_ENUM(ResizeMode, Nearest, Linear, Cubic)
enum class NearestMode { RoundPreferFloor, RoundPreferCeil, Floor, Ceil };
NPU_ENUM(NearestMode, RoundPreferFloor, RoundPreferCeil, Floor, Ceil)

// How a scatter combines an update with the element it lands on.
enum class ReductionType { None, Add, Mul };
NPU_ENUM(ReductionType, None, Add, Mul)

// Which half of the tensor register file a command uses.
enum class TrfMode { FirstHalf, SecondHalf, Full };
NPU_ENUM(TrfMode, FirstHalf, SecondHalf, Full)

// The activation of the bfloat16 activation kinds; Gelu is the only one.
enum class ActivationFunction { Gelu };
NPU_ENUM(ActivationFunction, Gelu)

}  // namespace npu::ir
