#include "isa/base_instruction.h"

#include <memory>

#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::isa {

NPU_ISA_VARIANT_RECORD_DEFINE(BaseInstruction)

}  // namespace npu::isa
