#pragma once
// Arbitrary values of the shared records that the generic walk of
// utils/core/arbitrary.h cannot make by itself, for the seeded stored-form
// checks of every module's tests.

#include <cstdint>
#include <vector>

#include "ir_common/buffer.h"
#include "utils/core/arbitrary.h"

namespace npu {

// A buffer of up to eight arbitrary bytes.
inline void npu_arbitrary(testing::Arbitrary& a, Buffer& b) {
  std::vector<std::uint8_t> bytes(a.below(9));
  for (auto& x : bytes) x = static_cast<std::uint8_t>(a.rng()());
  b = Buffer::from_bytes(bytes);
}

}  // namespace npu
