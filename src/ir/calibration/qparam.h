#pragma once
// Calibration results as ONNX models keep them in their metadata: YAML text
// mapping each tensor name to a [min, max] pair, or to a `Qparam` (an
// optional quantization axis and one [min, max] pair per channel).
//
// The YAML form of a `Qparam` is a mapping with the keys "axis" (an integer,
// null or left out) and "ranges" (required; a sequence of [min, max] pairs),
// other keys being ignored, or a sequence of exactly two elements, the axis
// and the ranges. Integers are accepted where numbers are expected.
//
// Aliases are followed wherever a value is expected. Following them can make
// a short text stand for a huge value (each alias repeats the whole value it
// names), so a read visits at most as many nodes as the text has bytes plus
// kYamlAliasAllowance; beyond that it fails rather than exhausting memory.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu::ir {

// One [min, max] range.
using MinMax = std::pair<double, double>;

struct Qparam {
  std::optional<std::int64_t> axis;
  std::vector<MinMax> ranges;
  NPU_RECORD(Qparam, axis, ranges)
};

// The nodes that following aliases may add to those the text itself holds.
inline constexpr std::uint64_t kYamlAliasAllowance = std::uint64_t{1} << 20;

// One `Qparam` from a YAML document.
Result<Qparam> parse_qparam(std::string_view yaml);

// A mapping from tensor name to [min, max] pair.
Result<std::map<std::string, MinMax>> parse_min_max_map(std::string_view yaml);

// A mapping from tensor name to `Qparam`.
Result<std::map<std::string, Qparam>> parse_qparam_map(std::string_view yaml);

}  // namespace npu::ir
