// The stored form of every record family of the shared vocabulary: arbitrary
// values write, read back equal and write the same bytes again, and damaged
// stored bytes read as a value or an error, never a crash.

#include <gtest/gtest.h>

#include "ir_common/access/projection.h"
#include "ir_common/access/sequencer.h"
#include "ir_common/arbitrary.h"
#include "ir_common/axis/axis_tag.h"
#include "ir_common/axis/padding.h"
#include "ir_common/element_type.h"
#include "ir_common/shape/tensor_shape.h"
#include "ir_common/tensor/tensor.h"
#include "ir_common/tensor/tensor_map.h"
#include "ir_common/tensor_uid.h"

namespace npu {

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

TEST(StoredForms, SharedRecordFamiliesRoundTrip) {
  check_families<AxisTag, TensorShape, ElementType, TensorUid, Projection,
                 SequencerConfig<std::uint32_t>, SequencerConfig<std::uint8_t>, LoopNest,
                 AxisOperations, Padding>(1);
}

TEST(StoredForms, TensorsRoundTrip) {
  check_families<Tensor, TensorMap>(2);
}

}  // namespace
}  // namespace npu
