// The stored form of tensor and tactic kernels: arbitrary values write, read back equal and
// write the same bytes again, and damaged stored bytes read as a value or an
// error, never a crash.

#include <gtest/gtest.h>

#include "ir/tensor_kernel/tensor_kernel.h"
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

TEST(StoredForms, TensorKernelsRoundTrip) {
  Arbitrary a(4);
  check_family<tensor_kernel::TensorKernel>(a);
  check_family<tensor_kernel::TacticKernel>(a);
}

}  // namespace
}  // namespace npu::ir
