#include "utils/core/stored.h"

#include <fmt/format.h>

#include "utils/core/utf8.h"

namespace npu::stored {

void Reader::fail_eof() {
  throw DecodeError("io error: unexpected end of file");
}

void Reader::fail(std::string message) {
  throw DecodeError(std::move(message));
}

void Reader::fail_empty_elements(std::uint64_t count) {
  throw DecodeError(
      fmt::format("invalid length {}, expected at most {} elements that store as no bytes", count,
                  kMaxEmptyElements));
}

void Reader::fail_depth() {
  throw DecodeError("recursion limit exceeded");
}

std::uint32_t Reader::variant_index(std::size_t count) {
  std::uint32_t index = u32();
  if (index >= count) {
    fail(fmt::format("invalid value: integer `{}`, expected variant index 0 <= i < {}", index,
                     count));
  }
  return index;
}

bool Reader::boolean() {
  std::uint8_t b = scalar<std::uint8_t>();
  if (b > 1) fail(fmt::format("invalid u8 while decoding bool, expected 0 or 1, found {}", b));
  return b == 1;
}

std::string Reader::string() {
  std::uint64_t count = u64();
  if (count > remaining()) fail("io error: ");
  auto bytes = take(static_cast<std::size_t>(count));
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (auto err = check_utf8(text)) fail("string is not valid utf8: " + err->message());
  return std::string(text);
}

}  // namespace npu::stored
