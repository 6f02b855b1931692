#include "utils/core/error.h"

namespace npu {

void panic_with(std::string message) {
  throw Panic(std::move(message));
}

void panic_missing() {
  throw Panic("called `Option::unwrap()` on a `None` value");
}

void panic_failed(std::string_view detail) {
  throw Panic(fmt::format("called `Result::unwrap()` on an `Err` value: {}", detail));
}

void panic_unequal_length() {
  throw Panic("a pairwise walk reached the end of one sequence before the other");
}

void panic_out_of_bounds(std::uint64_t len, std::uint64_t index) {
  panic("index out of bounds: the len is {} but the index is {}", len, index);
}

std::string Error::display_chain() const {
  std::string out = message_;
  for (const Error* e = cause(); e != nullptr; e = e->cause()) {
    out += ": ";
    out += e->message_;
  }
  return out;
}

std::string Error::debug() const {
  std::string out = message_;
  if (cause_ == nullptr) return out;
  out += "\n\nCaused by:";
  int depth = 0;
  for (const Error* e = cause(); e != nullptr; e = e->cause()) ++depth;
  int index = 0;
  for (const Error* e = cause(); e != nullptr; e = e->cause(), ++index) {
    if (depth == 1) {
      out += fmt::format("\n    {}", e->message_);
    } else {
      out += fmt::format("\n    {}: {}", index, e->message_);
    }
  }
  return out;
}

bool operator==(const Error& a, const Error& b) {
  if (a.message_ != b.message_) return false;
  if ((a.cause_ == nullptr) != (b.cause_ == nullptr)) return false;
  return a.cause_ == nullptr || *a.cause_ == *b.cause_;
}
}  // namespace npu
