#include "ir/graph/gir_instruction.h"

#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::gir {

Instruction::Instruction() : value(Barrier{}) {}
Instruction::Instruction(const Instruction& other) = default;
Instruction::Instruction(Instruction&& other) noexcept = default;
Instruction& Instruction::operator=(const Instruction& other) = default;
Instruction& Instruction::operator=(Instruction&& other) noexcept = default;
Instruction::~Instruction() = default;

std::uint64_t npu_hash(const Instruction& i) {
  return hash_value(i.value);
}

void npu_debug(std::string& out, const Instruction& i) {
  write_debug(out, i.value);
}

std::uint64_t npu_stored_size(const Instruction& i) {
  return stored::stored_size(i.value);
}

void npu_stored_write(stored::Writer& w, const Instruction& i) {
  stored::write(w, i.value);
}

void npu_stored_read(stored::Reader& r, Instruction& i) {
  stored::read(r, i.value);
}

}  // namespace npu::ir::gir
