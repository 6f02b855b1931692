#pragma once
// Out-of-line forms of large records. The tensor-unit records nest deeply
// (element types, buffer shapes, many blocks), and instantiating equality's
// siblings — the debug text, the hash and the stored form — for them in every
// file that uses them costs seconds per file. A record declared with
// NPU_RECORD_HOOKS in its header and NPU_RECORD_HOOKS_DEFINE in one `.cc`
// gets exactly the forms its field list gives, compiled once.
//
// The header side needs only this file; the `.cc` side includes
// "ir/tu_ops/record_hooks_impl.h".

#include <cstdint>
#include <string>

namespace npu::stored {
class Writer;
class Reader;
}  // namespace npu::stored

#define NPU_RECORD_HOOKS(Type)                                        \
  void npu_debug(std::string& out, const Type& value);                \
  std::uint64_t npu_hash(const Type& value);                          \
  std::uint64_t npu_stored_size(const Type& value);                   \
  void npu_stored_write(::npu::stored::Writer& w, const Type& value); \
  void npu_stored_read(::npu::stored::Reader& r, Type& value);
