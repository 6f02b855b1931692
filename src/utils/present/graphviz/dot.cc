#include "utils/present/graphviz/dot.h"

#include "utils/core/text.h"
#include "utils/core/utf8.h"

namespace npu::utils {

void append_dot_string(std::string& out, std::string_view text) {
  std::string valid;
  if (check_utf8(text)) {
    valid = utf8_lossy(text);
    text = valid;
  }
  append_quoted(out, text, QuoteEscapes::Dot);
}

std::string dot_string(std::string_view text) {
  std::string out;
  append_dot_string(out, text);
  return out;
}

}  // namespace npu::utils
