#include "utils/core/catch_panic.h"

#include "utils/core/trace.h"

namespace npu::utils {

void report_cleanup_failure(std::string_view what, const Error& error) noexcept {
  try {
    NPU_WARN("npu::cleanup", "{} failed: {}", what, error.display_chain());
  } catch (...) {
    // Nothing is left to report through: the event itself could not be made.
  }
}

}  // namespace npu::utils
