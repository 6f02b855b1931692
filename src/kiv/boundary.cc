#include "kiv/boundary.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "utils/core/error.h"

namespace kiv {

void report_fault(std::string_view message) noexcept {
  std::fprintf(stderr, "kiv: fault: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
}

void abort_with_fault(std::string_view message) noexcept {
  report_fault(message);
  std::abort();
}

std::string_view current_fault_message() noexcept {
  // The message lives in the exception object, which stays alive while the
  // handler that called us runs.
  try {
    throw;
  } catch (const npu::Panic& p) {
    return p.message();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown fault";
  }
}

}  // namespace kiv
