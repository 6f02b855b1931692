#include "isa/tensor_config/tensor_config.h"

#include <memory>

#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::isa {

NPU_ISA_VARIANT_RECORD_DEFINE(TensorConfig)

}  // namespace npu::isa
