#pragma once
// Which tensors of the source model a tensor stands for: `Some` with the set
// of their identifiers, `None`, or `Unknown` (the default, origin not
// recorded).
//
// The set iterates, prints and stores its identifiers in ascending order, so
// equal sources give equal text and equal bytes. Stored form: the variant
// number (0 Some, 1 None, 2 Unknown), for `Some` followed by the count and the
// identifiers.

#include <set>
#include <string>
#include <utility>
#include <variant>

#include "ir_common/tensor_uid.h"
#include "utils/core/record.h"

namespace npu {

struct TensorSource {
  struct Some {
    std::set<TensorUid> tensor_uids;
    NPU_RECORD(Some, tensor_uids)
  };
  struct None {
    NPU_RECORD(None)
  };
  struct Unknown {
    NPU_RECORD(Unknown)
  };

  std::variant<Some, None, Unknown> value{Unknown{}};
  NPU_TRANSPARENT(TensorSource, value)

  TensorSource() = default;
  TensorSource(Some s) : value(std::move(s)) {}  // NOLINT: implicit on purpose
  TensorSource(None s) : value(s) {}             // NOLINT: implicit on purpose
  TensorSource(Unknown s) : value(s) {}          // NOLINT: implicit on purpose

  static TensorSource some(std::set<TensorUid> uids) { return Some{std::move(uids)}; }

  bool is_some() const { return std::holds_alternative<Some>(value); }
  bool is_none() const { return std::holds_alternative<None>(value); }
  bool is_unknown() const { return std::holds_alternative<Unknown>(value); }
  // The identifiers of a `Some` source, nullptr for the others.
  const std::set<TensorUid>* tensor_uids() const {
    const Some* s = std::get_if<Some>(&value);
    return s == nullptr ? nullptr : &s->tensor_uids;
  }
};

// "none", "unknown", or "{" + the identifiers, four to a line (", " within a
// line, ",\n" between lines) + "}".
void npu_display(std::string& out, const TensorSource& source);

}  // namespace npu
