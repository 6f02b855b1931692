// The command spec kind, which wraps a whole operator option.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ir/operator/kinds_49_144_testing.h"
#include "ir/operator/operator.h"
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

TEST(OperatorKindsNested, CommandSpecStoresTheWrappedKindInFull) {
  TessarynCommandSpec spec{std::nullopt, OperatorOption(Exp{T(3), T(7)})};
  // No operator name: the tag of the absent mode, the wrapped kind's index 101
  // and its fields.
  auto plain = Bytes().u8(0).u32(101).u64(3).u64(7);
  EXPECT_EQ(stored::encode(spec), std::vector<std::uint8_t>(plain));
  EXPECT_EQ(stored::encode(spec).size(), 21u);
  spec.trf_mode = TrfMode::FirstHalf;
  auto with_mode = Bytes().u8(1).u32(0).u32(101).u64(3).u64(7);
  EXPECT_EQ(stored::encode(spec), std::vector<std::uint8_t>(with_mode));
  EXPECT_EQ(stored::encode(spec).size(), 25u);
  EXPECT_EQ(decoded<TessarynCommandSpec>(with_mode), spec);
  EXPECT_EQ(to_debug(spec),
            "TessarynCommandSpec { trf_mode: Some(FirstHalf), inner: Exp { input: TensorIndex(3), "
            "output: TensorIndex(7) } }");

  EXPECT_EQ(decode_error<TessarynCommandSpec>(Bytes().u8(1).u32(3)),
            "invalid value: integer `3`, expected variant index 0 <= i < 3");
  EXPECT_EQ(decode_error<TessarynCommandSpec>(Bytes().u8(2)), "tag for enum is not valid, found 2");
  EXPECT_EQ(decode_error<TessarynCommandSpec>(Bytes().u8(0).u32(145)),
            "invalid value: integer `145`, expected variant index 0 <= i < 145");

  // A spec may wrap a spec.
  expect_round_trip(TessarynCommandSpec{
      TrfMode::Full,
      OperatorOption(TessarynCommandSpec{TrfMode::SecondHalf, OperatorOption(Exp{T(1), T(2)})})});
}

// Specs that wrap specs without end stop at the reader's depth limit instead
// of exhausting the stack.
TEST(OperatorKindsNested, NestingDepthIsBounded) {
  Bytes deep;
  for (int i = 0; i < 10000; ++i) deep.u8(0).u32(125);
  EXPECT_EQ(decode_error<TessarynCommandSpec>(deep), "recursion limit exceeded");
}

}  // namespace
}  // namespace npu::ir::op
