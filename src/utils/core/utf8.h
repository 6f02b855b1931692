#pragma once
// UTF-8 validation and lossy conversion.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace npu {

struct Utf8Error {
  // Bytes before the first invalid sequence.
  std::size_t valid_up_to = 0;
  // Length of the invalid sequence, or nothing when the input ends inside a
  // sequence that could still have been valid.
  std::optional<std::size_t> error_len;

  // "invalid utf-8 sequence of 1 bytes from index 3" or
  // "incomplete utf-8 byte sequence from index 3".
  std::string message() const;
};

// Nothing when `bytes` is valid UTF-8, else where it first goes wrong.
std::optional<Utf8Error> check_utf8(std::string_view bytes);

// `bytes` with every invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace npu
