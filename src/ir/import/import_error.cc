#include "ir/import/import_error.h"

#include <type_traits>

#include "utils/core/text.h"

namespace npu::ir {

void npu_debug(std::string& out, const ImportOther& e) {
  out += "Other(";
  append_quoted(out, e.inner.display());
  out += ')';
}

void npu_display(std::string& out, const ImportError& e) {
  std::visit(
      [&](const auto& v) {
        using V = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<V, OutputShapeMismatchError>) {
          out += "OutputShapeMismatchError(expected: ";
          write_debug(out, v.expected);
          out += ", output: ";
          write_debug(out, v.output);
          out += ')';
        } else if constexpr (std::is_same_v<V, UnsupportedOperator>) {
          out += "UnsupportedOperator ";
          out += v.reason;
        } else if constexpr (std::is_same_v<V, FieldNotExists>) {
          out += "FieldNotExists ";
          out += v.field;
        } else if constexpr (std::is_same_v<V, OperatorCodeNotFound> ||
                             std::is_same_v<V, OperatorOptionMismatch> ||
                             std::is_same_v<V, MalformedOperator>) {
          out += V::npu_record_name;
        } else if constexpr (std::is_same_v<V, SqueezeDimsError>) {
          out += "SqueezeDimsError(squeeze_dims: ";
          write_debug(out, v.squeeze_dims);
          out += ", input: ";
          write_debug(out, v.input);
          out += ')';
        } else if constexpr (std::is_same_v<V, TryFromIntError>) {
          out += "out of range integral type conversion attempted";
        } else {
          static_assert(std::is_same_v<V, ImportOther>, "an import error without a text");
          out += v.inner.display();
        }
      },
      e.value);
}

}  // namespace npu::ir
