// Round trips of the operator kinds 49 to 144 that carry programs and
// tensor-unit commands.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ir/operator/kinds_49_144_nested.h"
#include "ir/operator/kinds_49_144_testing.h"
#include "ir_common/testing.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::op {
namespace {

using ir::testing::Bytes;
using ir::testing::decode_error;
using ir::testing::decoded;
using ir::testing::expect_round_trip;
using ir::testing::T;
using npu::testing::L;

TEST(OperatorKindsNested, RoundTrips) {
  expect_round_trip(LowLevelPassOps{{T(1)}, T(2), {{7, T(3)}, {8, T(4)}}, pass_ops::PassOps{}});
  expect_round_trip(LowLevelTuOps{{T(1), T(2)}, T(3), {tu_ops::tessaryn::TensorUnit{}}});
  expect_round_trip(SorvanCommand{{T(1)}, T(2), T(3), tu_ops::sorvan::Command{}});
  expect_round_trip(Primitive{{T(1)}, T(2), prim::PrimitiveOperator{}});
  expect_round_trip(Aten{{T(1)}, {T(2), T(3)}, aten::AtenOperator{}});
  expect_round_trip(TensorKernel{{T(1)}, T(2), tensor_kernel::TensorKernel{}});
  expect_round_trip(TacticKernel{{}, T(2), tensor_kernel::TacticKernel{}});
  expect_round_trip(LowLevelReduceOp{
      {T(1)}, T(2), vector_ops::VectorOps{}, OriginalShape({AxisTagSize(L("C"), 4)})});
  expect_round_trip(LowLevelVectorOps{{T(1)}, T(2), vector_ops::VectorOps{}});
  expect_round_trip(HaloExchange{T(1), T(2), LoweredSlide{}, 30});
}

}  // namespace
}  // namespace npu::ir::op
