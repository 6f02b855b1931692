#pragma once
// The definitions behind NPU_RECORD_HOOKS (record_hooks.h): the record
// facility's own forms, walked field by field, for one .cc to compile.

#include <cstdint>
#include <string>
#include <string_view>

#include "ir/graph/record_hooks.h"
#include "utils/core/checked.h"
#include "utils/core/hash.h"
#include "utils/core/record.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::record_hooks {

template <typename T>
std::uint64_t stored_size(const T& value) {
  std::uint64_t n = 0;
  record::for_each_field(
      value, [&](std::string_view, const auto& f) { n = checked_add(n, stored::stored_size(f)); });
  return n;
}

template <typename T>
void write(stored::Writer& w, const T& value) {
  record::for_each_field(value, [&](std::string_view, const auto& f) { stored::write(w, f); });
}

template <typename T>
void read(stored::Reader& r, T& value) {
  record::for_each_field(value, [&](std::string_view, auto& f) { stored::read(r, f); });
}

// "Name { a: .., b: .. }", as for any record with named fields.
template <typename T>
void debug(std::string& out, const T& value) {
  out += T::npu_record_name;
  out += " { ";
  bool first = true;
  record::for_each_field(value, [&](std::string_view name, const auto& f) {
    if (!first) out += ", ";
    first = false;
    out += name;
    out += ": ";
    write_debug(out, f);
  });
  out += " }";
}

template <typename T>
std::uint64_t hash(const T& value) {
  std::uint64_t h = 0x7265636f7264ULL;
  record::for_each_field(
      value, [&](std::string_view, const auto& f) { h = hash_detail::combine(h, hash_value(f)); });
  return h;
}

}  // namespace npu::ir::record_hooks

#define NPU_RECORD_HOOKS_DEFINE(Type)                                  \
  std::uint64_t npu_stored_size(const Type& value) {                   \
    return ::npu::ir::record_hooks::stored_size(value);                \
  }                                                                    \
  void npu_stored_write(::npu::stored::Writer& w, const Type& value) { \
    ::npu::ir::record_hooks::write(w, value);                          \
  }                                                                    \
  void npu_stored_read(::npu::stored::Reader& r, Type& value) {        \
    ::npu::ir::record_hooks::read(r, value);                           \
  }                                                                    \
  void npu_debug(std::string& out, const Type& value) {                \
    ::npu::ir::record_hooks::debug(out, value);                        \
  }                                                                    \
  std::uint64_t npu_hash(const Type& value) {                          \
    return ::npu::ir::record_hooks::hash(value);                       \
  }
