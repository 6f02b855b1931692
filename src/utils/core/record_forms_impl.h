#pragma once
// The definitions behind NPU_RECORD_FORMS (record_forms.h): the forms the
// record facility gives any record, for one .cc to compile.

#include <cstdint>
#include <string>

#include "utils/core/hash.h"
#include "utils/core/record_forms.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

#define NPU_RECORD_FORMS_DEFINE(Type)                                  \
  void npu_debug(std::string& out, const Type& value) {                \
    ::npu::write_record_debug(out, value);                             \
  }                                                                    \
  std::uint64_t npu_hash(const Type& value) {                          \
    return ::npu::hash_record(value);                                  \
  }                                                                    \
  std::uint64_t npu_stored_size(const Type& value) {                   \
    return ::npu::stored::record_size(value);                          \
  }                                                                    \
  void npu_stored_write(::npu::stored::Writer& w, const Type& value) { \
    ::npu::stored::write_record(w, value);                             \
  }                                                                    \
  void npu_stored_read(::npu::stored::Reader& r, Type& value) {        \
    ::npu::stored::read_record(r, value);                              \
  }
