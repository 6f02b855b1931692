#include "ir/vector_ops/vector_ops.h"

#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::vector_ops {

Expression::Expression() = default;
Expression::Expression(const Expression&) = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(const Expression&) = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::~Expression() = default;

std::uint64_t Expression::hash(const Expression& e) {
  return hash_wrapper(e.value);
}
void Expression::debug(std::string& out, const Expression& e) {
  write_debug(out, e.value);
}
std::uint64_t Expression::stored_size(const Expression& e) {
  return stored::stored_size(e.value);
}
void Expression::write(stored::Writer& w, const Expression& e) {
  stored::write(w, e.value);
}
void Expression::read(stored::Reader& r, Expression& e) {
  stored::read(r, e.value);
}

}  // namespace npu::ir::vector_ops
