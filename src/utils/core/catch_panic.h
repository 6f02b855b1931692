#pragma once
// Runs a computation and turns a panic inside it into an error report, so that
// a broken invariant in one candidate comes back to the caller instead of
// unwinding through the compiler.

#include <exception>
#include <string_view>
#include <type_traits>
#include <utility>

#include "utils/core/error.h"

namespace npu::utils {

// The computation's result, or an error report with the panic's message
// ("unknown panic!" for an exception that is not a panic).
template <typename F>
auto catch_panic(F&& computation) -> Result<std::invoke_result_t<F&>> {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
      computation();
      return {};
    } else {
      return computation();
    }
  } catch (const Panic& p) {
    return fail(Error(p.message()));
  } catch (...) {
    return fail(Error("unknown panic!"));
  }
}

// Reports a failure that cannot be handed to a caller as a warning event of
// the target "npu::cleanup": "<what> failed: <error and its causes>". Never
// throws.
void report_cleanup_failure(std::string_view what, const Error& error) noexcept;

// Runs `cleanup` where nothing may escape (a destructor, a move assignment
// that must not throw). A panic it raises or an error it returns is reported
// with `report_cleanup_failure` instead of being lost.
template <typename F>
void run_cleanup(std::string_view what, F&& cleanup) noexcept {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
      cleanup();
    } else {
      auto result = cleanup();
      if (!result) report_cleanup_failure(what, result.error());
    }
  } catch (const Panic& p) {
    report_cleanup_failure(what, Error(p.message()));
  } catch (...) {
    report_cleanup_failure(what, Error("unknown panic!"));
  }
}

}  // namespace npu::utils
