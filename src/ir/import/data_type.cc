#include "ir/import/data_type.h"

#include <fmt/core.h>

#include "utils/core/utf8.h"

namespace npu::ir {

namespace {

bool is_space(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool is_ident_start(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
bool is_ident_part(unsigned char c) {
  return is_ident_start(c) || (c >= '0' && c <= '9');
}

}  // namespace

Result<std::string_view> ObjectTextReader::identifier() {
  while (pos_ < text_.size() && is_space(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  if (pos_ == text_.size()) return fail("unexpected end of input");
  if (!is_ident_start(static_cast<unsigned char>(text_[pos_])))
    return fail("expected an identifier");
  std::size_t begin = pos_;
  while (pos_ < text_.size() && is_ident_part(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  return text_.substr(begin, pos_ - begin);
}

Result<void> ObjectTextReader::enter() {
  if (!budget_) return {};
  if (*budget_ == 0) return fail("recursion limit exceeded");
  --*budget_;
  return {};
}

void ObjectTextReader::leave() {
  if (budget_ && *budget_ < *limit_) ++*budget_;
}

Result<DataType> read_element_kind(ObjectTextReader& reader) {
  std::string_view token = NPU_TRY(reader.identifier());
  NPU_TRY(reader.enter());
  reader.leave();
  if (auto bad = check_utf8(token)) return fail("invalid utf-8 in identifier: {}", bad->message());
  if (token == "I8") return DataType::I8;
  if (token == "U8") return DataType::U8;
  return fail("unknown variant `{}`, expected `I8` or `U8`", token);
}

}  // namespace npu::ir
