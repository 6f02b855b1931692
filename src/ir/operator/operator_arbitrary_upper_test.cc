// The arbitrary operator options of the kinds from kUpperKinds on (testing.h).

#include "ir/operator/testing.h"

namespace npu::ir::arbitrary_detail {

OperatorOption make_upper_kind(npu::testing::Arbitrary& a, std::size_t index) {
  return make_kind_at<kUpperKinds>(a, index,
                                   std::make_index_sequence<kOperatorKindCount - kUpperKinds>{});
}

}  // namespace npu::ir::arbitrary_detail
