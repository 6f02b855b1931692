#include "utils/core/checked.h"

namespace npu::checked_detail {

void overflow(const char* message) {
  throw Panic(message);
}

}  // namespace npu::checked_detail
