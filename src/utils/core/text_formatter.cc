#include "utils/core/text_formatter.h"

namespace npu::fmt_detail {
fmt::format_context::iterator TextFormatter::write(std::string_view text,
                                                   fmt::format_context& ctx) {
  auto out = ctx.out();
  for (char c : text) *out++ = c;
  return out;
}
}  // namespace npu::fmt_detail
