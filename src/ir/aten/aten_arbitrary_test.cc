// The arbitrary ATen operators of testing.h.

#include "ir/aten/aten_kinds.h"
#include "ir/aten/testing.h"

namespace npu::ir::aten {

void npu_arbitrary(testing::Arbitrary& a, AtenOperator& op) {
  using Make = AtenOperator (*)(testing::Arbitrary&);
  static constexpr Make makers[] = {
#define NPU_ATEN_KIND(Name, ...) \
  [](testing::Arbitrary& arbitrary) { return AtenOperator(arbitrary.make<Name>()); },
#include "ir/aten/aten_kinds.def"
#undef NPU_ATEN_KIND
  };
  op = makers[a.below(kAtenKindCount)](a);
}

}  // namespace npu::ir::aten
