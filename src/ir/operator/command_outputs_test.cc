// The outputs and the shared output of a tensor-unit command.
#include "ir/operator/command_outputs.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ir/operator/kinds_49_144_testing.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir {
namespace {

using ir::testing::Bytes;
using ir::testing::decode_error;
using ir::testing::expect_round_trip;
using ir::testing::T;

TEST(CommandOutputs, StoredForms) {
  EXPECT_EQ(stored::encode(CommandOutputs{}),
            std::vector<std::uint8_t>(Bytes().u8(0).u64(0).u8(0)));
  CommandOutputs outputs{T(4), {T(5), T(6)}, std::nullopt};
  EXPECT_EQ(stored::encode(outputs),
            std::vector<std::uint8_t>(Bytes().u8(1).u64(4).u64(2).u64(5).u64(6).u8(0)));
  expect_round_trip(outputs);
  expect_round_trip(CommandOutputs{std::nullopt, {}, T(7)});
  EXPECT_EQ(to_debug(outputs),
            "CommandOutputs { main_output: Some(TensorIndex(4)), vacc_outputs: [TensorIndex(5), "
            "TensorIndex(6)], branch_log_output: None }");
  EXPECT_EQ(decode_error<CommandOutputs>(Bytes().u8(2)), "tag for enum is not valid, found 2");
  EXPECT_EQ(decode_error<CommandOutputs>(Bytes().u8(0).u64(1)), "io error: unexpected end of file");
}

TEST(SharedOutput, StoredForms) {
  // As the optional field of a command operator: the tag, then the record.
  std::optional<SharedOutput> shared = SharedOutput{T(3), 16, true};
  auto bytes = Bytes().u8(1).u64(3).u64(16).u8(1);
  EXPECT_EQ(stored::encode(shared), std::vector<std::uint8_t>(bytes));
  EXPECT_EQ(stored::encode(shared).size(), 18u);
  expect_round_trip(shared);
  EXPECT_EQ(decode_error<SharedOutput>(Bytes().u64(3).u64(16).u8(2)),
            "invalid u8 while decoding bool, expected 0 or 1, found 2");
}

}  // namespace
}  // namespace npu::ir
