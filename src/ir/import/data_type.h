#pragma once
// The element kind of a tensor listed in a model's metadata ("I8" or "U8"),
// and the piece of the compact object-notation text reader that reads it: an
// identifier token, under a nesting budget.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu::ir {

enum class DataType { I8, U8 };
NPU_ENUM(DataType, I8, U8)

// Reads tokens from object-notation text. Errors: "unexpected end of input",
// "expected an identifier", "recursion limit exceeded".
class ObjectTextReader {
 public:
  static constexpr std::size_t kDefaultRecursionLimit = 128;

  // With `recursion_limit` nothing, nesting is not counted.
  explicit ObjectTextReader(std::string_view text,
                            std::optional<std::size_t> recursion_limit = kDefaultRecursionLimit)
      : text_(text), budget_(recursion_limit), limit_(recursion_limit) {}

  // Skips white space and takes the next identifier: a letter, "_" or a
  // non-ASCII byte, then letters, digits, "_" and non-ASCII bytes. The bytes
  // are handed over unchecked; the caller decodes them.
  Result<std::string_view> identifier();

  // Takes one level of the nesting budget for a value; `leave` gives it back.
  Result<void> enter();
  void leave();

  std::size_t position() const { return pos_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::optional<std::size_t> budget_;
  std::optional<std::size_t> limit_;
};

// Reads "I8" or "U8" (exactly, case included). Fails with the reader's errors,
// "invalid utf-8 in identifier: {detail}", or "unknown variant `{name}`,
// expected `I8` or `U8`".
Result<DataType> read_element_kind(ObjectTextReader& reader);

}  // namespace npu::ir
