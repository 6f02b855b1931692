#pragma once
// The fault boundary of the C interface.
//
// A fault (a panic, a failed internal expectation, a NULL handle) never
// crosses into the caller. Most C functions report the fault's message on
// standard error and abort the process (`abort_on_fault`); a few return the
// fault code 15 instead (`code_on_fault`).

#include <exception>
#include <string_view>
#include <type_traits>

#include "kiv.h"

namespace kiv {

inline constexpr kiv_error_t kFaultCode = 15;

// Writes the fault report to standard error.
void report_fault(std::string_view message) noexcept;
[[noreturn]] void abort_with_fault(std::string_view message) noexcept;

// The message of the exception in flight.
std::string_view current_fault_message() noexcept;

// Runs `body`; a fault is reported and the process aborted.
template <typename F>
auto abort_on_fault(F&& body) noexcept -> std::invoke_result_t<F> {
  try {
    return body();
  } catch (...) {
    abort_with_fault(current_fault_message());
  }
}

// Runs `body`, which returns a result code; a fault is reported and becomes 15.
template <typename F>
kiv_error_t code_on_fault(F&& body) noexcept {
  try {
    return body();
  } catch (...) {
    report_fault(current_fault_message());
    return kFaultCode;
  }
}

}  // namespace kiv
