#pragma once
// Debug and display text of values.
//
// Debug text is the form messages quote: records as `Name { a: 1, b: [2, 3] }`
// or `TensorIndex(3)`, unit enum variants by name, lists as `[a, b]`, maps as
// `{k: v}`, sets as `{a, b}`, tuples as `(a, b)`, absent values as `None`,
// present ones as `Some(x)`, strings quoted, reals in their debug form
// (real_format.h). Hash containers print in ascending key order, so equal
// values print alike.
//
// Display text is the plain form: numbers (reals in display form), strings
// unquoted, and types that define `npu_display`.
//
// A type takes over its own text by defining, next to it,
//   void npu_debug(std::string& out, const T& value);
//   void npu_display(std::string& out, const T& value);
//
// In format strings: fmt::format("axis({}) not found", npu::dbg(axis)).

#include <fmt/core.h>

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "utils/core/real_format.h"
#include "utils/core/record.h"
#include "utils/core/text_formatter.h"
#include "utils/core/traits.h"

namespace npu {

// Which characters a quoted string escapes besides the double quote, the
// backslash and the line feed (always written \", \\ and \n).
enum class QuoteEscapes {
  // Also tab, carriage return and NUL as \t, \r and \0, and the other control
  // characters as \u{hex}: strings in debug text.
  Debug,
  // Nothing else: DOT strings, where other backslash sequences have meanings
  // of their own.
  Dot,
};

// The decimal digits of an integer.
void append_integer(std::string& out, long long value);
void append_integer(std::string& out, unsigned long long value);
template <std::integral T>
void append_integer(std::string& out, T value) {
  if constexpr (std::is_signed_v<T>) {
    append_integer(out, static_cast<long long>(value));
  } else {
    append_integer(out, static_cast<unsigned long long>(value));
  }
}

// `s` between double quotes, escaped as `escapes` says.
void append_quoted(std::string& out, std::string_view s,
                   QuoteEscapes escapes = QuoteEscapes::Debug);

namespace text_detail {

using namespace traits;

template <typename T>
concept HasDebugHook = requires(std::string& out, const T& v) {
  npu_debug(out, v);
};
template <typename T>
concept HasDisplayHook = requires(std::string& out, const T& v) {
  npu_display(out, v);
};

template <typename T>
concept TupleLike = requires {
  std::tuple_size<T>::value;
}
&&!std::ranges::range<T>;

template <typename T>
concept StringLike = std::is_convertible_v<const T&, std::string_view>;

}  // namespace text_detail

template <typename T>
void write_debug(std::string& out, const T& value);

namespace text_detail {

template <typename Range>
void write_list(std::string& out, const Range& range, char open, char close) {
  out += open;
  bool first = true;
  for (const auto& e : range) {
    if (!first) out += ", ";
    first = false;
    write_debug(out, e);
  }
  out += close;
}

// The entries of a container, in ascending key order when the container is a
// hash container whose keys can be ordered.
template <typename C>
auto ordered_entries(const C& c) {
  std::vector<const typename C::value_type*> entries;
  entries.reserve(c.size());
  for (const auto& e : c) entries.push_back(&e);
  if constexpr (Unordered<C> && std::totally_ordered<typename C::key_type>) {
    if constexpr (MapLike<C>) {
      std::sort(entries.begin(), entries.end(),
                [](auto* a, auto* b) { return a->first < b->first; });
    } else {
      std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return *a < *b; });
    }
  }
  return entries;
}

}  // namespace text_detail

// The debug text of a record from its fields. A large record may take over
// its debug text only to compile it once, in its own .cc: its hook calls this.
template <record::Record T>
void write_record_debug(std::string& out, const T& value) {
  out += T::npu_record_name;
  if constexpr (record::field_count<T> == 0) {
    return;
  } else if constexpr (T::npu_record_kind == record::Kind::Tuple) {
    out += '(';
    bool first = true;
    record::for_each_field(value, [&](std::string_view, const auto& field) {
      if (!first) out += ", ";
      first = false;
      write_debug(out, field);
    });
    out += ')';
  } else {
    out += " { ";
    bool first = true;
    record::for_each_field(value, [&](std::string_view name, const auto& field) {
      if (!first) out += ", ";
      first = false;
      out += name;
      out += ": ";
      write_debug(out, field);
    });
    out += " }";
  }
}

template <typename T>
void write_debug(std::string& out, const T& value) {
  using namespace text_detail;
  if constexpr (HasDebugHook<T>) {
    npu_debug(out, value);
  } else if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_same_v<T, char>) {
    out += '\'';
    out += value;
    out += '\'';
  } else if constexpr (std::is_integral_v<T>) {
    append_integer(out, value);
  } else if constexpr (std::is_floating_point_v<T>) {
    append_real_debug(out, value);
  } else if constexpr (StringLike<T>) {
    append_quoted(out, std::string_view(value));
  } else if constexpr (record::TransparentRecord<T>) {
    write_debug(out, record::inner(value));
  } else if constexpr (record::Record<T>) {
    write_record_debug(out, value);
  } else if constexpr (record::UnitEnum<T>) {
    out += record::enum_name(value);
  } else if constexpr (is_variant<T>::value) {
    std::visit([&](const auto& alt) { write_debug(out, alt); }, value);
  } else if constexpr (is_optional<T>::value) {
    if (value) {
      out += "Some(";
      write_debug(out, *value);
      out += ')';
    } else {
      out += "None";
    }
  } else if constexpr (PointerLike<T>) {
    write_debug(out, *value);
  } else if constexpr (std::is_same_v<T, std::monostate>) {
    out += "()";
  } else if constexpr (MapLike<T>) {
    out += '{';
    bool first = true;
    for (const auto* e : ordered_entries(value)) {
      if (!first) out += ", ";
      first = false;
      write_debug(out, e->first);
      out += ": ";
      write_debug(out, e->second);
    }
    out += '}';
  } else if constexpr (SetLike<T>) {
    out += '{';
    bool first = true;
    for (const auto* e : ordered_entries(value)) {
      if (!first) out += ", ";
      first = false;
      write_debug(out, *e);
    }
    out += '}';
  } else if constexpr (std::ranges::range<T>) {
    write_list(out, value, '[', ']');
  } else if constexpr (TupleLike<T>) {
    out += '(';
    std::apply(
        [&](const auto&... e) {
          bool first = true;
          ((out += first ? "" : ", ", first = false, write_debug(out, e)), ...);
        },
        value);
    out += ')';
  } else {
    static_assert(sizeof(T) == 0, "type has no debug text");
  }
}

template <typename T>
void write_display(std::string& out, const T& value) {
  using namespace text_detail;
  if constexpr (HasDisplayHook<T>) {
    npu_display(out, value);
  } else if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_same_v<T, char>) {
    out += value;
  } else if constexpr (std::is_integral_v<T>) {
    append_integer(out, value);
  } else if constexpr (std::is_floating_point_v<T>) {
    append_real_display(out, value);
  } else if constexpr (StringLike<T>) {
    out += std::string_view(value);
  } else if constexpr (record::TransparentRecord<T>) {
    write_display(out, record::inner(value));
  } else if constexpr (record::UnitEnum<T>) {
    out += record::enum_name(value);
  } else {
    static_assert(sizeof(T) == 0, "type has no display text");
  }
}

template <typename T>
std::string to_debug(const T& value) {
  std::string out;
  write_debug(out, value);
  return out;
}

template <typename T>
std::string to_display(const T& value) {
  std::string out;
  write_display(out, value);
  return out;
}

template <typename T>
struct DebugRef {
  const T& value;
};
template <typename T>
struct DisplayRef {
  const T& value;
};

// Arguments of format strings: the debug or display text of a value.
template <typename T>
DebugRef<T> dbg(const T& value) {
  return {value};
}
template <typename T>
DisplayRef<T> disp(const T& value) {
  return {value};
}

}  // namespace npu

template <typename T>
struct fmt::formatter<npu::DebugRef<T>> : npu::fmt_detail::TextFormatter {
  auto format(const npu::DebugRef<T>& ref, fmt::format_context& ctx) const {
    return write(npu::to_debug(ref.value), ctx);
  }
};

template <typename T>
struct fmt::formatter<npu::DisplayRef<T>> : npu::fmt_detail::TextFormatter {
  auto format(const npu::DisplayRef<T>& ref, fmt::format_context& ctx) const {
    return write(npu::to_display(ref.value), ctx);
  }
};
