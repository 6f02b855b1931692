// Arbitrary values of the program records write, read back equal
// and write the same bytes again; damaged bytes read as a value or an error.

#include <gtest/gtest.h>

#include "ir/graph/low_level_ir.h"
#include "utils/core/arbitrary.h"

namespace npu {

// A buffer of a few arbitrary bytes.
void npu_arbitrary(testing::Arbitrary& a, Buffer& b) {
  std::vector<std::uint8_t> bytes(a.below(9));
  for (auto& x : bytes) x = static_cast<std::uint8_t>(a.rng()());
  b = Buffer::from_bytes(bytes);
}

namespace ir {
namespace {

template <typename... T>
void check_families(std::uint64_t seed, int count) {
  testing::Arbitrary a(seed);
  auto check = [&]<typename R>(R*) {
    EXPECT_TRUE(testing::round_trips<R>(a, count)) << typeid(R).name();
    testing::read_damaged<R>(a, 10 * count);
  };
  (check(static_cast<T*>(nullptr)), ...);
}

TEST(StoredForms, ProgramRecordsRoundTrip) {
  check_families<Executable>(4, 20);
}

}  // namespace
}  // namespace ir
}  // namespace npu
