#pragma once
// The memory a placed tensor lives in.
//
// Debug text: the variant name ("Dram"); display text: the short name the
// tensor text and the graph writers show ("dram"); stored form: the variant
// number as u32 (Dram 0 ... VAcc 6).

#include <cstdint>
#include <string>

#include "utils/core/record.h"

namespace npu {

enum class BufferType : std::uint8_t { Dram, Tcm, Sram, Trf, Vrf, Acc, VAcc };
NPU_ENUM(BufferType, Dram, Tcm, Sram, Trf, Vrf, Acc, VAcc)

// "dram", "tcm", "sram", "trf", "vrf", "acc" or "vacc".
void npu_display(std::string& out, BufferType t);

}  // namespace npu
