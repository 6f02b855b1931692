#include "ir/calibration/notation_integer.h"

#include <cstdint>
#include <limits>

namespace npu::ir {
namespace {

// The value of a digit of any radix up to 16; -1 for anything else.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Magnitude {
  bool negative = false;
  std::uint64_t value = 0;
};

Result<Magnitude> parse_magnitude(std::string_view s) {
  Magnitude m;
  if (!s.empty() && s.front() == '-') {
    m.negative = true;
    s.remove_prefix(1);
  }
  unsigned radix = 10;
  if (s.size() >= 2 && s[0] == '0') {
    if (s[1] == 'x') radix = 16;
    if (s[1] == 'o') radix = 8;
    if (s[1] == 'b') radix = 2;
    if (radix != 10) s.remove_prefix(2);
  }
  bool any_digit = false;
  for (char c : s) {
    if (c == '_') {
      if (!any_digit) return fail("Number cannot begin with an underscore");
      continue;
    }
    int d = digit_value(c);
    if (d < 0) return fail("Non-hex digit found");
    if (static_cast<unsigned>(d) >= radix) return fail("Expected integer");
    if (__builtin_mul_overflow(m.value, std::uint64_t{radix}, &m.value) ||
        __builtin_add_overflow(m.value, static_cast<std::uint64_t>(d), &m.value))
      return fail("Integer is out of bounds");
    any_digit = true;
  }
  if (!any_digit) return fail("Expected integer");
  return m;
}

}  // namespace

template <std::integral T>
Result<T> parse_notation_integer(std::string_view text) {
  Magnitude m = NPU_TRY(parse_magnitude(text));
  using U = std::make_unsigned_t<T>;
  if (!m.negative) {
    if (m.value > static_cast<U>(std::numeric_limits<T>::max()))
      return fail("Integer is out of bounds");
    return static_cast<T>(m.value);
  }
  if (m.value == 0) return T{0};
  if constexpr (std::is_signed_v<T>) {
    // The magnitude of the smallest value is one more than the largest.
    if (m.value - 1 <= static_cast<U>(std::numeric_limits<T>::max()))
      return static_cast<T>(-static_cast<T>(m.value - 1) - 1);
  }
  return fail("Integer is out of bounds");
}

template Result<std::int32_t> parse_notation_integer<std::int32_t>(std::string_view);
template Result<std::int64_t> parse_notation_integer<std::int64_t>(std::string_view);
template Result<std::uint32_t> parse_notation_integer<std::uint32_t>(std::string_view);
template Result<std::uint64_t> parse_notation_integer<std::uint64_t>(std::string_view);

}  // namespace npu::ir
