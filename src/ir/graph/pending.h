#pragma once
// Stand-in for the operator record, declared elsewhere and not merged yet.
// It keeps the name and namespace of its owner; this file goes when the
// owner's header lands.

#include <cstdint>
#include <string>

#include "utils/core/record.h"

namespace npu::ir {

struct OperatorOption {
  std::uint32_t kind = 0;
  NPU_RECORD(OperatorOption, kind)
};
struct Operator {
  std::string name;
  OperatorOption option;
  NPU_RECORD(Operator, name, option)
};

}  // namespace npu::ir
