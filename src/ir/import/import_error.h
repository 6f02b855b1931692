#pragma once
// The error of building a dataflow graph from an imported model: a rule found
// an operator it cannot take, a field or operator code missing from the model,
// options or operands of the wrong form, shapes that do not agree, a number
// out of range, or an error of a lower layer.
//
// Display text: "UnsupportedOperator {name}", "FieldNotExists {name}", the
// bare variant name for the three variants without data,
// "OutputShapeMismatchError(expected: [1, 2], output: [2, 1])" and
// "SqueezeDimsError(squeeze_dims: [0], input: [2, 3])" with the lists in
// their debug form, and the wrapped error's own text for TryFromIntError and
// Other. Debug text: record form for the two shape errors, tuple form for the
// variants that wrap a value, the bare name for the others.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu::ir {

struct OutputShapeMismatchError {
  std::vector<std::uint64_t> expected;
  std::vector<std::uint64_t> output;
  NPU_RECORD(OutputShapeMismatchError, expected, output)
};
struct UnsupportedOperator {
  std::string reason;
  NPU_TUPLE(UnsupportedOperator, reason)
};
struct FieldNotExists {
  std::string field;
  NPU_TUPLE(FieldNotExists, field)
};
struct OperatorCodeNotFound {
  NPU_RECORD(OperatorCodeNotFound)
};
struct OperatorOptionMismatch {
  NPU_RECORD(OperatorOptionMismatch)
};
struct MalformedOperator {
  NPU_RECORD(MalformedOperator)
};
struct SqueezeDimsError {
  std::vector<std::int64_t> squeeze_dims;
  std::vector<std::uint64_t> input;
  NPU_RECORD(SqueezeDimsError, squeeze_dims, input)
};
// An integer conversion that did not fit.
struct TryFromIntError {
  std::monostate inner;
  NPU_TUPLE(TryFromIntError, inner)
};
// An error of a lower layer, passed on.
struct ImportOther {
  Error inner;
  NPU_TUPLE_NAMED(ImportOther, "Other", inner)
};
void npu_debug(std::string& out, const ImportOther& e);

struct ImportError {
  std::variant<OutputShapeMismatchError, UnsupportedOperator, FieldNotExists, OperatorCodeNotFound,
               OperatorOptionMismatch, MalformedOperator, SqueezeDimsError, TryFromIntError,
               ImportOther>
      value;
  NPU_TRANSPARENT(ImportError, value)
};

void npu_display(std::string& out, const ImportError& e);

}  // namespace npu::ir
