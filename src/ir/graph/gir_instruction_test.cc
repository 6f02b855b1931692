#include "ir/graph/gir_instruction.h"

#include <gtest/gtest.h>

#include <string>

#include "ir_common/stored_testing.h"
#include "utils/core/hash.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

namespace npu::ir {
namespace {

using testing::Bytes;
using testing::cat;
using testing::expect_stored;
using testing::hex;
using testing::str;
using testing::u32le;
using testing::u64le;

TEST(GirInstruction, StoredForm) {
  expect_stored(gir::Instruction(), hex("03 00 00 00"));
  Bytes load = hex("01 00 00 00  01 00 00 00 00 00 00 00  02 00 00 00 00 00 00 00");
  ASSERT_EQ(load.size(), 20u);
  expect_stored(gir::Instruction(gir::Instruction::Load{TensorIndex(1), TensorIndex(2)}), load);
  // 28 bytes and 8 per offset.
  expect_stored(gir::Instruction(gir::Instruction::Store{TensorIndex(1), TensorIndex(2), {5, 6}}),
                cat({u32le(2), u64le(1), u64le(2), u64le(2), u64le(5), u64le(6)}));
  // An operator step is the index, then the operator: its name, the kind's
  // index (Sigmoid is 16) and the kind's fields.
  Operator conv1{"conv1", op::Sigmoid{TensorIndex(0), TensorIndex(1)}};
  expect_stored(gir::Instruction(gir::Instruction::Operator{conv1}),
                cat({u32le(0), str("conv1"), u32le(16), u64le(0), u64le(1)}));
  EXPECT_EQ(stored::stored_size(gir::Instruction(gir::Instruction::Operator{conv1})), 37u);

  EXPECT_ERROR(stored::decode<gir::Instruction>(hex("04 00 00 00")),
               "invalid value: integer `4`, expected variant index 0 <= i < 4");
  EXPECT_ERROR(stored::decode<gir::Instruction>(cat({u32le(2), u64le(1), u64le(2), u64le(3)})),
               "io error: unexpected end of file");
}

TEST(GirInstruction, DebugText) {
  EXPECT_EQ(to_debug(gir::Instruction()), "Barrier");
  EXPECT_EQ(to_debug(gir::Instruction(gir::Instruction::Load{TensorIndex(1), TensorIndex(2)})),
            "Load { input: TensorIndex(1), output: TensorIndex(2) }");
  EXPECT_EQ(
      to_debug(gir::Instruction(gir::Instruction::Store{TensorIndex(1), TensorIndex(2), {5}})),
      "Store { input: TensorIndex(1), output: TensorIndex(2), offset: [5] }");
  Operator conv1{"conv1", op::Sigmoid{TensorIndex(0), TensorIndex(1)}};
  EXPECT_EQ(to_debug(gir::Instruction(gir::Instruction::Operator{conv1})),
            "Operator { operator: Operator { name: \"conv1\", option: Sigmoid { input: "
            "TensorIndex(0), output: TensorIndex(1) } } }");
  EXPECT_EQ(hash_value(gir::Instruction()), hash_value(gir::Instruction()));
  EXPECT_NE(hash_value(gir::Instruction()),
            hash_value(gir::Instruction(gir::Instruction::Load{TensorIndex(1), TensorIndex(2)})));
}

}  // namespace
}  // namespace npu::ir
