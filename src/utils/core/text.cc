#include "utils/core/text.h"

namespace npu {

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
