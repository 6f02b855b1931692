#include "utils/core/compile_error.h"

#include <fmt/format.h>

namespace npu::utils {

std::string CompileError::display() const {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, CompileFailure>) {
          return v.message + "\n" + v.debug;
        } else if constexpr (std::is_same_v<V, InvalidNpuId>) {
          return fmt::format("unknown NPU ID: '{}'. Use either sorvan or sorvan-2pe", v.npuid);
        } else if constexpr (std::is_same_v<V, OutOfDram>) {
          return fmt::format("insufficient DRAM (required: {} bytes, available: {} bytes)",
                             v.required, v.available);
        } else if constexpr (std::is_same_v<V, OutOfSram>) {
          return fmt::format("insufficient SRAM (required: {} bytes, available: {} bytes)",
                             v.required, v.available);
        } else if constexpr (std::is_same_v<V, OutOfInstructionMemory>) {
          return fmt::format(
              "insufficient instruction memory (required: {} bytes, available: {} bytes)",
              v.required, v.available);
        } else if constexpr (std::is_same_v<V, UserCommand>) {
          return v.hint ? v.message + "\nhint: " + *v.hint : v.message;
        } else {
          return v.message;
        }
      },
      value);
}

void npu_display(std::string& out, const CompileError& e) {
  out += e.display();
}

void npu_debug(std::string& out, const ArcReport& r) {
  out += "ArcReport(";
  out += r.inner->debug();
  out += ')';
}

void npu_display(std::string& out, const ArcReport& r) {
  out += r.display();
}

}  // namespace npu::utils
