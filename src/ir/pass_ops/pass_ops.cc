#include "ir/pass_ops/pass_ops.h"

#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::pass_ops {

std::uint64_t npu_hash(const Pass& value) {
  return hash_record(value);
}
void npu_debug(std::string& out, const Pass& value) {
  write_record_debug(out, value);
}
std::uint64_t npu_stored_size(const Pass& value) {
  return stored::record_size(value);
}
void npu_stored_write(stored::Writer& w, const Pass& value) {
  stored::write_record(w, value);
}
void npu_stored_read(stored::Reader& r, Pass& value) {
  stored::read_record(r, value);
}

std::uint64_t npu_hash(const PassOps& value) {
  return hash_record(value);
}
void npu_debug(std::string& out, const PassOps& value) {
  write_record_debug(out, value);
}
std::uint64_t npu_stored_size(const PassOps& value) {
  return stored::record_size(value);
}
void npu_stored_write(stored::Writer& w, const PassOps& value) {
  stored::write_record(w, value);
}
void npu_stored_read(stored::Reader& r, PassOps& value) {
  stored::read_record(r, value);
}

}  // namespace npu::ir::pass_ops
