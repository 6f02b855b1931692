#include "ir_common/tensor/io_position.h"

namespace npu {

void npu_display(std::string& out, const IoPosition& p) {
  if (p.input) out += "in#" + std::to_string(*p.input);
  if (p.input && p.output) out += ' ';
  if (p.output) out += "out#" + std::to_string(*p.output);
}

std::string with_thousands_separators(std::uint64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace npu
