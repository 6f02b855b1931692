#pragma once
// Small text forms of the graph writers that draw tensors as nodes.

#include <cstdint>
#include <optional>
#include <string>

#include "utils/core/record.h"

namespace npu {

// The place of a tensor among a graph's inputs and outputs: neither, input
// number i, output number j, or both.
struct IoPosition {
  std::optional<std::uint64_t> input;
  std::optional<std::uint64_t> output;
  NPU_RECORD(IoPosition, input, output)
};

// Nothing, "in#<i>", "out#<j>" or "in#<i> out#<j>".
void npu_display(std::string& out, const IoPosition& p);

// The number in decimal with "," before every third digit from the right that
// has a digit before it: 999, 1,000, 1,234,567.
std::string with_thousands_separators(std::uint64_t n);

}  // namespace npu
