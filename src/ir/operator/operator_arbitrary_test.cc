// The arbitrary operator options of testing.h: the kinds before
// kUpperKinds here, the others in operator_arbitrary_upper_test.cc.

#include "ir/operator/testing.h"

namespace npu::ir {

OperatorOption arbitrary_detail::arbitrary_of_kind(npu::testing::Arbitrary& a, std::size_t index) {
  return index < kUpperKinds ? make_kind_at<0>(a, index, std::make_index_sequence<kUpperKinds>{})
                             : make_upper_kind(a, index);
}

void npu_arbitrary(npu::testing::Arbitrary& a, OperatorOption& o) {
  o = arbitrary_detail::arbitrary_of_kind(a, a.below(kOperatorKindCount));
}

}  // namespace npu::ir
