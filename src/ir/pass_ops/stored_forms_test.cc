// The stored form of the record families of pass programs, vector-ops
// programs, tensor kernels and contraction records: arbitrary values write,
// read back equal and write the same bytes again, and damaged stored bytes
// read as a value or an error, never a crash.

#include <gtest/gtest.h>

#include "ir/contraction/contraction.h"
#include "ir/pass_ops/pass_ops.h"
#include "ir/tensor_kernel/tensor_kernel.h"
#include "ir/vector_ops/vector_ops.h"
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

template <typename... T>
void check_families(std::uint64_t seed) {
  Arbitrary a(seed);
  (check_family<T>(a), ...);
}

TEST(StoredForms, PassProgramFamiliesRoundTrip) {
  check_families<pass_ops::VePassOp, pass_ops::PassOp, pass_ops::BranchDecl, pass_ops::PassOps>(1);
}

TEST(StoredForms, KernelFamiliesRoundTrip) {
  check_families<vector_ops::VectorOps, tensor_kernel::TensorKernel, tensor_kernel::TacticKernel,
                 TuContraction, LoweredSlide, VAccInputInfo, EinsumBroadcast>(2);
}

}  // namespace
}  // namespace npu::ir
