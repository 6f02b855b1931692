// The arbitrary operator options of the kinds from kUpperKinds on (testing.h).

#include <cstdint>
#include <vector>

#include "ir/operator/testing.h"

namespace npu {

void npu_arbitrary(npu::testing::Arbitrary& a, Buffer& b) {
  std::vector<std::uint8_t> bytes(a.below(9));
  for (auto& x : bytes) x = static_cast<std::uint8_t>(a.rng()());
  b = Buffer::from_bytes(bytes);
}

}  // namespace npu

namespace npu::ir::arbitrary_detail {

OperatorOption make_upper_kind(npu::testing::Arbitrary& a, std::size_t index) {
  return make_kind_at<kUpperKinds>(a, index,
                                   std::make_index_sequence<kOperatorKindCount - kUpperKinds>{});
}

}  // namespace npu::ir::arbitrary_detail
