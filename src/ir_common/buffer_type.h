#pragma once
// The memory a tensor is placed in.

#include <string>

#include "utils/record.h"

namespace npu {

enum class BufferType { Dram, Tcm, Sram, Trf, Vrf, Acc, VAcc };
NPU_ENUM(BufferType, Dram, Tcm, Sram, Trf, Vrf, Acc, VAcc)

// "dram", "tcm", "sram", "trf", "vrf", "acc", "vacc".
void npu_display(std::string& out, BufferType t);

}  // namespace npu
