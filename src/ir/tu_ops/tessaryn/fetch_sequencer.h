#pragma once
// The fetch sequencer, the first block of a tensor unit: it walks an SRAM
// buffer along its sequencer's access pattern, plainly, through listed indices
// or through a lookup table (`FetchMode`), pads the last axis and may
// dequantize what it reads.

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "ir/tu_ops/sequencer.h"
#include "ir_common/access/fetch_mode.h"
#include "ir_common/axis/axis_tag.h"
#include "ir_common/buffer.h"
#include "ir_common/element_type.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir::tu_ops::tessaryn {

// The alternatives of an enum with data are records named `EnumVariant`,
// reached as `Enum::Variant` and printed by the variant's name.

// Padding in front of the last axis.
struct LeftPaddingNone {
  NPU_RECORD_NAMED(LeftPaddingNone, "None")
};
struct LeftPaddingPadding {
  std::uint64_t pad_count = 0;
  NPU_RECORD_NAMED(LeftPaddingPadding, "Padding", pad_count)
};
struct LeftPadding {
  using None = LeftPaddingNone;
  using Padding = LeftPaddingPadding;
  std::variant<None, Padding> value;
  NPU_TRANSPARENT(LeftPadding, value)
};

// Where the valid data of the last axis ends: one count for every position, or
// counts that vary along `valid_count_axis`.
struct RightPaddingNone {
  NPU_RECORD_NAMED(RightPaddingNone, "None")
};
struct RightPaddingFixedValidCount {
  std::vector<std::uint64_t> valid_counts;
  NPU_RECORD_NAMED(RightPaddingFixedValidCount, "FixedValidCount", valid_counts)
};
struct RightPaddingValidCountPerAxis {
  std::vector<std::uint64_t> valid_counts;
  AxisTag valid_count_axis;
  NPU_RECORD_NAMED(RightPaddingValidCountPerAxis, "ValidCountPerAxis", valid_counts,
                   valid_count_axis)
};
struct RightPadding {
  using None = RightPaddingNone;
  using FixedValidCount = RightPaddingFixedValidCount;
  using ValidCountPerAxis = RightPaddingValidCountPerAxis;
  std::variant<None, FixedValidCount, ValidCountPerAxis> value;
  NPU_TRANSPARENT(RightPadding, value)
};

struct FetchPaddingNone {
  NPU_RECORD_NAMED(FetchPaddingNone, "None")
};
// `pad_value` is the raw 32-bit pattern written into padded positions.
struct FetchPaddingLastAxisPad {
  std::uint32_t pad_value = 0;
  AxisTag last_axis;
  LeftPadding left_padding;
  RightPadding right_padding;
  NPU_RECORD_NAMED(FetchPaddingLastAxisPad, "LastAxisPad", pad_value, last_axis, left_padding,
                   right_padding)
};
struct FetchPadding {
  using None = FetchPaddingNone;
  using LastAxisPad = FetchPaddingLastAxisPad;
  std::variant<None, LastAxisPad> value;
  NPU_TRANSPARENT(FetchPadding, value)
};

// Dequantization of the fetched values into `element_type`, with one set of
// parameters or one per position along `axis`.
struct FetchConversionNone {
  NPU_RECORD_NAMED(FetchConversionNone, "None")
};
struct FetchConversionDequantizePerTensor {
  ElementType element_type;
  NPU_RECORD_NAMED(FetchConversionDequantizePerTensor, "DequantizePerTensor", element_type)
};
struct FetchConversionDequantizePerAxis {
  ElementType element_type;
  AxisTag axis;
  NPU_RECORD_NAMED(FetchConversionDequantizePerAxis, "DequantizePerAxis", element_type, axis)
};
struct FetchConversion {
  using None = FetchConversionNone;
  using DequantizePerTensor = FetchConversionDequantizePerTensor;
  using DequantizePerAxis = FetchConversionDequantizePerAxis;
  std::variant<None, DequantizePerTensor, DequantizePerAxis> value;
  NPU_TRANSPARENT(FetchConversion, value)
};

struct FetchSequencer {
  Sequencer sequencer;
  // Bytes carried with the fetch (a table or constant operand), when present.
  std::optional<Buffer> buffer;
  FetchMode fetch_mode;
  FetchPadding padding;
  FetchConversion conversion;
  bool interleave = false;
  std::optional<AxisTag> interleaving_inner_axis;
  std::optional<std::vector<std::uint64_t>> custom_bases;
  NPU_RECORD(FetchSequencer, sequencer, buffer, fetch_mode, padding, conversion, interleave,
             interleaving_inner_axis, custom_bases)
};
NPU_RECORD_FORMS(FetchSequencer)

}  // namespace npu::ir::tu_ops::tessaryn
