#pragma once
// Arbitrary ATen operators for the seeded stored-form checks of
// utils/core/arbitrary.h: a kind picked at random, its attributes filled as
// any record's. For the tests of the ir module (defined in
// aten_arbitrary_test.cc, so that the fills of the 192 kinds compile once).

#include "ir/aten/aten_operator.h"
#include "ir/aten/aten_types.h"
#include "utils/core/arbitrary.h"

namespace npu::ir::aten {

void npu_arbitrary(testing::Arbitrary& a, AtenOperator& op);

}  // namespace npu::ir::aten
