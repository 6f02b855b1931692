#pragma once
// Records whose equality aside every form (stored size, writer, reader, debug
// text, hash) is compiled once, in their module's .cc, instead of in every
// file that writes, reads or prints them: the large IR containers.
//
// In the header, after the record:   NPU_RECORD_HOOKS(LowLevelIr)
// In one .cc:                        NPU_RECORD_HOOKS_DEFINE(LowLevelIr)
// (the .cc includes record_hooks_impl.h). The forms are those the record
// facility gives any record: the fields in declaration order.

#include <cstdint>
#include <string>

namespace npu::stored {
class Writer;
class Reader;
}  // namespace npu::stored

#define NPU_RECORD_HOOKS(Type)                                        \
  std::uint64_t npu_stored_size(const Type& value);                   \
  void npu_stored_write(::npu::stored::Writer& w, const Type& value); \
  void npu_stored_read(::npu::stored::Reader& r, Type& value);        \
  void npu_debug(std::string& out, const Type& value);                \
  std::uint64_t npu_hash(const Type& value);
