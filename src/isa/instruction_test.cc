#include "isa/instruction.h"

#include <gtest/gtest.h>

#include <vector>

#include "isa/tensor_config/testing.h"
#include "isa/testing.h"
#include "utils/core/hash.h"

namespace npu::isa {
namespace {

using testing::Bytes;
using testing::every_kind;
using testing::expect_round_trip;
using testing::fetch;

TEST(Instruction, StoredForm) {
  Instruction plain{BaseInstruction::WaitForCompletion{{3}}, std::nullopt};
  EXPECT_EQ(expect_round_trip(plain), (Bytes{27, 0, 0, 0, 3, 0}));
  Instruction macro{BaseInstruction::Macro{}, TensorConfig::ResetMax{{fetch()}}};
  Bytes bytes = expect_round_trip(macro);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 9), (Bytes{20, 0, 0, 0, 1, 15, 0, 0, 0}));
  EXPECT_ERROR(stored::decode<Instruction>(Bytes{0, 0, 0, 0, 2}),
               "tag for enum is not valid, found 2");
  EXPECT_ERROR(stored::decode<Instruction>(Bytes{0, 0, 0, 0}), "io error: unexpected end of file");
  EXPECT_EQ(to_debug(plain),
            "Instruction { base_instruction: WaitForCompletion { id: RegisterIndex(3) }, "
            "tensor_configs: None }");
  EXPECT_FALSE(plain == macro);
  EXPECT_NE(hash_value(plain), hash_value(macro));
}

TEST(Instruction, Lists) {
  auto empty = stored::decode<std::vector<Instruction>>(Bytes(8, 0));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());

  std::vector<Instruction> program;
  for (TensorConfig& kind : every_kind())
    program.push_back({BaseInstruction::Macro{}, std::move(kind)});
  program.push_back({BaseInstruction::Exit{}, std::nullopt});
  Bytes bytes = expect_round_trip(program);
  // Surplus bytes after the list are ignored; a list cut short fails whole.
  Bytes surplus = bytes;
  surplus.push_back(0xee);
  auto back = stored::decode<std::vector<Instruction>>(surplus);
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == program);
  bytes.pop_back();
  EXPECT_ERROR(stored::decode<std::vector<Instruction>>(bytes), "io error: unexpected end of file");
}

}  // namespace
}  // namespace npu::isa
