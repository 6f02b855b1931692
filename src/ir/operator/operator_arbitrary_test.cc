// The arbitrary operator options of testing.h: the kinds before
// kUpperKinds here, the others in operator_arbitrary_upper_test.cc.

#include "ir/operator/testing.h"

namespace npu::ir {

void npu_arbitrary(npu::testing::Arbitrary& a, OperatorOption& o) {
  using namespace arbitrary_detail;
  std::size_t index = a.below(kOperatorKindCount);
  o = index < kUpperKinds ? make_kind_at<0>(a, index, std::make_index_sequence<kUpperKinds>{})
                          : make_upper_kind(a, index);
}

}  // namespace npu::ir
