// The stored form of the instruction records: arbitrary values write, read
// back equal and write the same bytes again, and damaged stored bytes read as
// a value or an error, never a crash.

#include <gtest/gtest.h>

#include <vector>

#include "isa/instruction.h"
#include "utils/core/arbitrary.h"

namespace npu::isa {
namespace {

using npu::testing::Arbitrary;
using npu::testing::read_damaged;
using npu::testing::round_trips;

template <typename T>
void check_family(Arbitrary& a) {
  EXPECT_TRUE(round_trips<T>(a, 50)) << typeid(T).name();
  read_damaged<T>(a, 2000);
}

template <typename... T>
void check_families(std::uint64_t seed) {
  Arbitrary a(seed);
  (check_family<T>(a), ...);
}

TEST(StoredForms, InstructionsRoundTrip) {
  check_families<BaseInstruction, TensorConfig, Instruction, std::vector<Instruction>>(1);
}

}  // namespace
}  // namespace npu::isa
