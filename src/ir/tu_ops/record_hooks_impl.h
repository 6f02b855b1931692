#pragma once
// The definitions behind NPU_RECORD_HOOKS (see record_hooks.h): the same
// forms the record facility gives a record with named fields, written once
// per record in its `.cc`.

#include <cstdint>
#include <string>
#include <string_view>

#include "ir/tu_ops/record_hooks.h"
#include "utils/core/checked.h"
#include "utils/core/hash.h"
#include "utils/core/record.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::record_hooks {

// `Name { a: 1, b: [2, 3] }`.
template <record::Record T>
void debug(std::string& out, const T& value) {
  static_assert(T::npu_record_kind == record::Kind::Named && record::field_count<T> != 0);
  out += T::npu_record_name;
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

template <record::Record T>
std::uint64_t hash(const T& value) {
  std::uint64_t h = 0x7265636f7264ULL;
  record::for_each_field(
      value, [&](std::string_view, const auto& f) { h = hash_detail::combine(h, hash_value(f)); });
  return h;
}

template <record::Record T>
std::uint64_t stored_size(const T& value) {
  std::uint64_t n = 0;
  record::for_each_field(
      value, [&](std::string_view, const auto& f) { n = checked_add(n, stored::stored_size(f)); });
  return n;
}

template <record::Record T>
void write(stored::Writer& w, const T& value) {
  record::for_each_field(value, [&](std::string_view, const auto& f) { stored::write(w, f); });
}

// The caller (`stored::read`) holds the nesting level of the record.
template <record::Record T>
void read(stored::Reader& r, T& value) {
  record::for_each_field(value, [&](std::string_view, auto& f) { stored::read(r, f); });
}

}  // namespace npu::record_hooks

#define NPU_RECORD_HOOKS_DEFINE(Type)                                  \
  void npu_debug(std::string& out, const Type& value) {                \
    ::npu::record_hooks::debug(out, value);                            \
  }                                                                    \
  std::uint64_t npu_hash(const Type& value) {                          \
    return ::npu::record_hooks::hash(value);                           \
  }                                                                    \
  std::uint64_t npu_stored_size(const Type& value) {                   \
    return ::npu::record_hooks::stored_size(value);                    \
  }                                                                    \
  void npu_stored_write(::npu::stored::Writer& w, const Type& value) { \
    ::npu::record_hooks::write(w, value);                              \
  }                                                                    \
  void npu_stored_read(::npu::stored::Reader& r, Type& value) {        \
    ::npu::record_hooks::read(r, value);                               \
  }
