#include "utils/real_format.h"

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

template <typename F>
void display(std::string& out, F value) {
  if (append_special(out, value)) return;
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  out.append(buf, r.ptr);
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
