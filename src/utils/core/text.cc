#include "utils/core/text.h"

#include <charconv>

namespace npu {

namespace {
template <typename T>
void append_digits(std::string& out, T value) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}
}  // namespace

void append_integer(std::string& out, long long value) {
  append_digits(out, value);
}
void append_integer(std::string& out, unsigned long long value) {
  append_digits(out, value);
}

void append_quoted(std::string& out, std::string_view s, QuoteEscapes escapes) {
  out += '"';
  for (unsigned char c : s) {
    if (escapes == QuoteEscapes::Dot && c != '"' && c != '\\' && c != '\n') {
      out += static_cast<char>(c);
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          fmt::format_to(std::back_inserter(out), "\\u{{{:x}}}", c);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

}  // namespace npu
