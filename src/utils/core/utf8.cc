#include "utils/core/utf8.h"

#include <fmt/format.h>

namespace npu {

namespace {

int char_width(unsigned char b) {
  if (b < 0x80) return 1;
  if (b < 0xC2) return 0;
  if (b < 0xE0) return 2;
  if (b < 0xF0) return 3;
  if (b < 0xF5) return 4;
  return 0;
}

bool is_continuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

std::string Utf8Error::message() const {
  if (error_len) {
    return fmt::format("invalid utf-8 sequence of {} bytes from index {}", *error_len, valid_up_to);
  }
  return fmt::format("incomplete utf-8 byte sequence from index {}", valid_up_to);
}

std::optional<Utf8Error> check_utf8(std::string_view bytes) {
  const auto* v = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t len = bytes.size();
  std::size_t i = 0;
  while (i < len) {
    const std::size_t start = i;
    const unsigned char first = v[i];
    if (first < 0x80) {
      ++i;
      continue;
    }
    auto next = [&]() -> std::optional<unsigned char> {
      ++i;
      if (i >= len) return std::nullopt;
      return v[i];
    };
    auto invalid = [&](std::size_t n) { return Utf8Error{start, n}; };
    auto incomplete = [&]() { return Utf8Error{start, std::nullopt}; };
    switch (char_width(first)) {
      case 2: {
        auto b = next();
        if (!b) return incomplete();
        if (!is_continuation(*b)) return invalid(1);
        break;
      }
      case 3: {
        auto b = next();
        if (!b) return incomplete();
        bool ok = (first == 0xE0 && *b >= 0xA0 && *b <= 0xBF) ||
                  (first >= 0xE1 && first <= 0xEC && is_continuation(*b)) ||
                  (first == 0xED && *b >= 0x80 && *b <= 0x9F) ||
                  (first >= 0xEE && first <= 0xEF && is_continuation(*b));
        if (!ok) return invalid(1);
        auto c = next();
        if (!c) return incomplete();
        if (!is_continuation(*c)) return invalid(2);
        break;
      }
      case 4: {
        auto b = next();
        if (!b) return incomplete();
        bool ok = (first == 0xF0 && *b >= 0x90 && *b <= 0xBF) ||
                  (first >= 0xF1 && first <= 0xF3 && is_continuation(*b)) ||
                  (first == 0xF4 && *b >= 0x80 && *b <= 0x8F);
        if (!ok) return invalid(1);
        auto c = next();
        if (!c) return incomplete();
        if (!is_continuation(*c)) return invalid(2);
        auto d = next();
        if (!d) return incomplete();
        if (!is_continuation(*d)) return invalid(3);
        break;
      }
      default:
        return invalid(1);
    }
    ++i;
  }
  return std::nullopt;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    auto err = check_utf8(bytes);
    if (!err) {
      out += bytes;
      break;
    }
    out += bytes.substr(0, err->valid_up_to);
    out += "\xEF\xBF\xBD";
    if (!err->error_len) break;
    bytes.remove_prefix(err->valid_up_to + *err->error_len);
  }
  return out;
}

}  // namespace npu
