#pragma once
// The quantization that a vector-engine operation states for its operands:
// nothing, or the element types of its input, of its filters (themselves
// optional) and of its output.
//
// Both records are enums of two variants, None and Some, stored as a u32
// variant index (not the one-byte tag of an optional field), then for Some
// its fields in order.

#include <utility>
#include <variant>
#include <vector>

#include "ir_common/element_type.h"
#include "utils/core/record.h"

namespace npu {

// The element types of the filters of an operation, when it has any.
struct OptionElementTypes {
  struct None {
    NPU_RECORD(None)
  };
  struct Some {
    std::vector<ElementType> inner;
    NPU_TUPLE(Some, inner)
  };

  std::variant<None, Some> value;
  NPU_TRANSPARENT(OptionElementTypes, value)

  OptionElementTypes() = default;
  OptionElementTypes(None v) : value(v) {}             // NOLINT: implicit on purpose
  OptionElementTypes(Some v) : value(std::move(v)) {}  // NOLINT: implicit on purpose
};

struct OptionQuantizationParameters {
  struct None {
    NPU_RECORD(None)
  };
  struct Some {
    ElementType input_element_type;
    OptionElementTypes filter_element_type;
    ElementType output_element_type;
    NPU_RECORD(Some, input_element_type, filter_element_type, output_element_type)
  };

  std::variant<None, Some> value;
  NPU_TRANSPARENT(OptionQuantizationParameters, value)

  OptionQuantizationParameters() = default;
  OptionQuantizationParameters(None v) : value(v) {}             // NOLINT: implicit on purpose
  OptionQuantizationParameters(Some v) : value(std::move(v)) {}  // NOLINT: implicit on purpose
};

}  // namespace npu
