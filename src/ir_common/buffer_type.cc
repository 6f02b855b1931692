#include "ir_common/buffer_type.h"

#include <array>
#include <string_view>

namespace npu {

void npu_display(std::string& out, BufferType t) {
  static constexpr std::array<std::string_view, 7> kNames = {"dram", "tcm", "sram", "trf",
                                                             "vrf",  "acc", "vacc"};
  out += kNames[static_cast<std::size_t>(t)];
}

}  // namespace npu
