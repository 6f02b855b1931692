#pragma once
// Runs a computation and turns a panic inside it into an error report, so that
// a broken invariant in one candidate comes back to the caller instead of
// unwinding through the compiler.

#include <exception>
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

}  // namespace npu::utils
