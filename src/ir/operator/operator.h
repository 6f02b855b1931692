#pragma once
// `Operator`: one node of an operator graph, its name and its kind with the
// kind's fields. Stored as the name, then the option. The operator stands for
// its option: `*op` and `op->` reach the option.

#include <string>
#include <utility>

#include "ir/operator/operator_option.h"
#include "utils/core/record.h"

namespace npu::ir {

struct Operator {
  std::string name;  // empty for an operator made from an option alone
  OperatorOption option;
  NPU_RECORD(Operator, name, option)

  // An operator with an empty name.
  static Operator from_option(OperatorOption option) { return Operator{{}, std::move(option)}; }

  const OperatorOption& operator*() const { return option; }
  OperatorOption& operator*() { return option; }
  const OperatorOption* operator->() const { return &option; }
  OperatorOption* operator->() { return &option; }
};

}  // namespace npu::ir
