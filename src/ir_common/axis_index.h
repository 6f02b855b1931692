#pragma once
// The position of an axis in an axis list: one unsigned byte, so at most 256
// axes are addressable.

#include <cstdint>
#include <string>

#include "utils/core/checked.h"
#include "utils/core/error.h"
#include "utils/core/record.h"
#include "utils/core/text.h"

namespace npu {

struct AxisIndex {
  std::uint8_t value = 0;
  NPU_TUPLE(AxisIndex, value)

  constexpr AxisIndex() = default;
  constexpr explicit AxisIndex(std::uint8_t v) : value(v) {}

  // From a machine-word position; 256 or more is the integer-conversion error.
  static Result<AxisIndex> try_from(std::uint64_t position) {
    if (position > 0xff) return fail("out of range integral type conversion attempted");
    return AxisIndex(static_cast<std::uint8_t>(position));
  }

  constexpr std::size_t index() const { return value; }
  friend constexpr auto operator<=>(AxisIndex a, AxisIndex b) { return a.value <=> b.value; }
};

// Text form: the bare number.
inline void npu_display(std::string& out, const AxisIndex& a) {
  out += std::to_string(a.value);
}

}  // namespace npu
