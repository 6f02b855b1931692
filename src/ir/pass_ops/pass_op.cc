#include "ir/pass_ops/pass_op.h"

#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::pass_ops {

VePassOp::VePassOp() = default;
VePassOp::VePassOp(const VePassOp&) = default;
VePassOp::VePassOp(VePassOp&&) noexcept = default;
VePassOp& VePassOp::operator=(const VePassOp&) = default;
VePassOp& VePassOp::operator=(VePassOp&&) noexcept = default;
VePassOp::~VePassOp() = default;

std::uint64_t VePassOp::hash(const VePassOp& op) {
  return hash_wrapper(op.value);
}
void VePassOp::debug(std::string& out, const VePassOp& op) {
  write_debug(out, op.value);
}
std::uint64_t VePassOp::stored_size(const VePassOp& op) {
  return stored::stored_size(op.value);
}
void VePassOp::write(stored::Writer& w, const VePassOp& op) {
  stored::write(w, op.value);
}
void VePassOp::read(stored::Reader& r, VePassOp& op) {
  stored::read(r, op.value);
}

PassOp::PassOp() = default;
PassOp::PassOp(const PassOp&) = default;
PassOp::PassOp(PassOp&&) noexcept = default;
PassOp& PassOp::operator=(const PassOp&) = default;
PassOp& PassOp::operator=(PassOp&&) noexcept = default;
PassOp::~PassOp() = default;

std::uint64_t PassOp::hash(const PassOp& op) {
  return hash_wrapper(op.value);
}
void PassOp::debug(std::string& out, const PassOp& op) {
  write_debug(out, op.value);
}
std::uint64_t PassOp::stored_size(const PassOp& op) {
  return stored::stored_size(op.value);
}
void PassOp::write(stored::Writer& w, const PassOp& op) {
  stored::write(w, op.value);
}
void PassOp::read(stored::Reader& r, PassOp& op) {
  stored::read(r, op.value);
}

}  // namespace npu::ir::pass_ops
