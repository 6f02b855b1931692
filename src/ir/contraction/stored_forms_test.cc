// The stored form of contraction tables, lowered slides, accumulator inputs and einsum broadcasts:
// arbitrary values write, read back equal and write the same bytes again, and damaged stored bytes
// read as a value or an error, never a crash.

#include <gtest/gtest.h>

#include "ir/contraction/contraction.h"
#include "utils/core/arbitrary.h"

namespace npu::ir {
namespace {

using testing::Arbitrary;
using testing::read_damaged;
using testing::round_trips;

template <typename T>
void check_family(Arbitrary& a) {
  EXPECT_TRUE(round_trips<T>(a, 50)) << typeid(T).name();
  read_damaged<T>(a, 2000);
}

TEST(StoredForms, ContractionRecordsRoundTrip) {
  Arbitrary a(5);
  check_family<TuContraction>(a);
  check_family<LoweredSlide>(a);
  check_family<VAccInputInfo>(a);
  check_family<EinsumBroadcast>(a);
}

}  // namespace
}  // namespace npu::ir
