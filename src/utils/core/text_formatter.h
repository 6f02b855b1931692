#pragma once
// The fmt formatter of values that print as a string of their own.

#include <fmt/core.h>

#include <string_view>

namespace npu::fmt_detail {
// A formatter of values that print as a string of their own and take no
// format specs: `{}` only.
struct TextFormatter {
  constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
  static fmt::format_context::iterator write(std::string_view text, fmt::format_context& ctx);
};
}  // namespace npu::fmt_detail
