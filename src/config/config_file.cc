#include "config/config_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "utils/core/text.h"
#include "utils/core/utf8.h"

namespace npu::config {

namespace {

std::string os_error_text(int error) {
  return fmt::format("{} (os error {})", std::strerror(error), error);
}

// Plain scalars are typed by the YAML 1.2 core schema; quoted or string-tagged
// scalars are always strings.
enum class ScalarKind { Null, Bool, Int, Float, String };

bool is_digits(std::string_view s, int base) {
  if (s.empty()) return false;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return false;
    }
    if (d >= base) return false;
  }
  return true;
}

// An integer literal: its sign, base and digits.
struct IntLiteral {
  bool negative = false;
  int base = 10;
  std::string_view digits;
};

std::optional<IntLiteral> int_literal(std::string_view s) {
  IntLiteral lit;
  if (s.starts_with("0x")) {
    lit.base = 16;
    lit.digits = s.substr(2);
  } else if (s.starts_with("0o")) {
    lit.base = 8;
    lit.digits = s.substr(2);
  } else {
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
      lit.negative = s.front() == '-';
      s.remove_prefix(1);
    }
    lit.digits = s;
  }
  if (!is_digits(lit.digits, lit.base)) return std::nullopt;
  return lit;
}

bool is_float_literal(std::string_view s) {
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
  if (s == ".inf" || s == ".Inf" || s == ".INF") return true;
  if (s == ".nan" || s == ".NaN" || s == ".NAN") return true;
  std::size_t i = 0;
  std::size_t int_digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++int_digits;
  std::size_t frac_digits = 0;
  bool dot = i < s.size() && s[i] == '.';
  if (dot) {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++frac_digits;
  }
  if (int_digits + frac_digits == 0) return false;
  bool exponent = i < s.size() && (s[i] == 'e' || s[i] == 'E');
  if (exponent) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t exp_digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == s.size() && (dot || exponent);
}

ScalarKind scalar_kind(const YAML::Node& node) {
  const std::string& tag = node.Tag();
  if (tag == "!" || tag == "tag:yaml.org,2002:str") return ScalarKind::String;
  std::string_view s = node.Scalar();
  if (s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL") return ScalarKind::Null;
  if (s == "true" || s == "True" || s == "TRUE" || s == "false" || s == "False" || s == "FALSE")
    return ScalarKind::Bool;
  if (int_literal(s)) return ScalarKind::Int;
  if (is_float_literal(s)) return ScalarKind::Float;
  return ScalarKind::String;
}

// The magnitude of an integer literal, nothing when it exceeds 64 bits.
std::optional<std::uint64_t> magnitude(const IntLiteral& lit) {
  std::uint64_t value = 0;
  for (char c : lit.digits) {
    unsigned d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    if (__builtin_mul_overflow(value, static_cast<std::uint64_t>(lit.base), &value) ||
        __builtin_add_overflow(value, d, &value))
      return std::nullopt;
  }
  return value;
}

std::string integer_text(const IntLiteral& lit, std::string_view source) {
  std::optional<std::uint64_t> m = magnitude(lit);
  if (!m) return std::string(source);
  return lit.negative && *m != 0 ? fmt::format("-{}", *m) : fmt::format("{}", *m);
}

}  // namespace

Result<YAML::Node> parse_yaml_document(std::string_view text) {
  std::vector<YAML::Node> documents;
  try {
    documents = YAML::LoadAll(std::string(text));
  } catch (const YAML::Exception& e) {
    return fail("{}", e.what());
  }
  if (documents.empty()) return fail("EOF while parsing a value");
  if (documents.size() > 1)
    return fail("deserializing from YAML containing more than one document is not supported");
  return std::move(documents.front());
}

Result<YAML::Node> read_yaml_file(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return fail(Error(os_error_text(errno)));
  std::string text;
  char chunk[65536];
  for (;;) {
    std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
    text.append(chunk, n);
    if (n < sizeof chunk) {
      if (std::ferror(file.get())) return fail(Error(os_error_text(errno)));
      break;
    }
  }
  return parse_yaml_document(text);
}

std::string yaml_unexpected(const YAML::Node& node) {
  switch (node.Type()) {
    case YAML::NodeType::Sequence:
      return "sequence";
    case YAML::NodeType::Map:
      return "map";
    case YAML::NodeType::Scalar:
      break;
    default:
      return "unit value";
  }
  std::string_view s = node.Scalar();
  switch (scalar_kind(node)) {
    case ScalarKind::Null:
      return "unit value";
    case ScalarKind::Bool:
      return fmt::format("boolean `{}`", s == "true" || s == "True" || s == "TRUE");
    case ScalarKind::Int:
      return fmt::format("integer `{}`", integer_text(*int_literal(s), s));
    case ScalarKind::Float:
      return fmt::format("floating point `{}`", s);
    case ScalarKind::String:
      break;
  }
  return "string " + to_debug(s);
}

Result<std::uint64_t> yaml_unsigned(const YAML::Node& node, std::uint64_t max,
                                    std::string_view expected) {
  if (node.IsScalar() && scalar_kind(node) == ScalarKind::Int) {
    IntLiteral lit = *int_literal(node.Scalar());
    std::optional<std::uint64_t> value = magnitude(lit);
    if (value && (!lit.negative || *value == 0) && *value <= max) return *value;
    return fail("invalid value: integer `{}`, expected {}", integer_text(lit, node.Scalar()),
                expected);
  }
  return fail("invalid type: {}, expected {}", yaml_unexpected(node), expected);
}

std::optional<std::string> env_text(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || check_utf8(value)) return std::nullopt;
  return std::string(value);
}

std::string absolute_path(std::string_view path) {
  if (path.starts_with('/')) return std::string(path);
  std::error_code error;
  std::filesystem::path cwd = std::filesystem::current_path(error);
  if (error) panic("cannot determine the current directory: {}", error.message());
  return (cwd / std::filesystem::path(path)).string();
}

}  // namespace npu::config
