#pragma once
// Records whose forms are compiled once. A large record (one that nests many
// others) instantiates its debug text, hash and stored form in every file
// that prints, hashes, writes or reads it, at seconds per file. Declared with
// NPU_RECORD_FORMS after the record and defined with NPU_RECORD_FORMS_DEFINE
// in one .cc (which includes utils/core/record_forms_impl.h), it gets exactly
// the forms its field list gives, compiled there alone:
//
//   struct LowLevelIr { ...; NPU_RECORD(LowLevelIr, ...) };
//   NPU_RECORD_FORMS(LowLevelIr)            // in the header
//   NPU_RECORD_FORMS_DEFINE(LowLevelIr)     // in low_level_ir.cc
//
// Both stand in the record's namespace.

#include <cstdint>
#include <string>

namespace npu::stored {
class Writer;
class Reader;
}  // namespace npu::stored

#define NPU_RECORD_FORMS(Type)                                        \
  void npu_debug(std::string& out, const Type& value);                \
  std::uint64_t npu_hash(const Type& value);                          \
  std::uint64_t npu_stored_size(const Type& value);                   \
  void npu_stored_write(::npu::stored::Writer& w, const Type& value); \
  void npu_stored_read(::npu::stored::Reader& r, Type& value);
