#include "utils/core/real_format.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace npu {
namespace {

template <typename F>
bool append_special(std::string& out, F value) {
  if (std::isnan(value)) {
    out += "NaN";
    return true;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return true;
  }
  return false;
}

// The shortest round-trip digits, written positionally. (The fixed format of
// `to_chars` is shortest in characters, and for large values whose integer
// part has more digits than the shortest form it writes the exact value, as
// 169999999999999993883...632 for 1.7e308, instead of zeros.)
template <typename F>
void display(std::string& out, F value) {
  if (append_special(out, value)) return;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view text(buf, r.ptr);
  auto e = text.find('e');
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  std::string_view mantissa = text.substr(0, e);
  if (mantissa.front() == '-') {
    out += '-';
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  // value = 0.d1d2...dn x 10^(exponent + 1)
  int point = exponent + 1;
  auto count = static_cast<int>(digits.size());
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else if (point >= count) {
    out += digits;
    out.append(static_cast<std::size_t>(point - count), '0');
  } else {
    out.append(digits, 0, static_cast<std::size_t>(point));
    out += '.';
    out.append(digits, static_cast<std::size_t>(point), std::string::npos);
  }
}

template <typename F>
void debug(std::string& out, F value) {
  if (append_special(out, value)) return;
  F magnitude = std::fabs(value);
  if (value == 0 || (magnitude >= F(1e-4) && magnitude < F(1e16))) {
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string_view text(buf, r.ptr);
    out += text;
    if (text.find('.') == std::string_view::npos) out += ".0";
    return;
  }
  // Shortest scientific form, with the exponent written without a plus sign
  // and without leading zeros ("1e-5" rather than "1e-05").
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view text(buf, r.ptr);
  auto e = text.find('e');
  out += text.substr(0, e + 1);
  std::string_view exponent = text.substr(e + 1);
  if (exponent.front() == '-') {
    out += '-';
    exponent.remove_prefix(1);
  } else if (exponent.front() == '+') {
    exponent.remove_prefix(1);
  }
  while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
  out += exponent;
}

}  // namespace

void append_real_display(std::string& out, double value) {
  display(out, value);
}
void append_real_display(std::string& out, float value) {
  display(out, value);
}
void append_real_debug(std::string& out, double value) {
  debug(out, value);
}
void append_real_debug(std::string& out, float value) {
  debug(out, value);
}

std::string real_display(double value) {
  std::string s;
  display(s, value);
  return s;
}
std::string real_display(float value) {
  std::string s;
  display(s, value);
  return s;
}
std::string real_debug(double value) {
  std::string s;
  debug(s, value);
  return s;
}
std::string real_debug(float value) {
  std::string s;
  debug(s, value);
  return s;
}

}  // namespace npu
