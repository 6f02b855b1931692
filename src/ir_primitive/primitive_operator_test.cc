#include "ir_primitive/primitive_operator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ir_common/shape/labeled_shape.h"
#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

namespace npu::prim {
namespace {

using Sizes = std::vector<std::uint64_t>;

Result<UnlabeledShape> shape_of(const PrimitiveOperator& op, std::initializer_list<Sizes> inputs) {
  std::vector<UnlabeledShape> shapes;
  for (const Sizes& s : inputs) shapes.emplace_back(s);
  std::vector<const UnlabeledShape*> refs;
  for (const UnlabeledShape& s : shapes) refs.push_back(&s);
  return op.output_shape(refs);
}

TEST(PrimitiveOperatorTest, OutputShape) {
  struct Case {
    PrimitiveOperator op;
    std::vector<Sizes> inputs;
    Sizes expected;
  };
  const Case cases[] = {
      // No broadcasting, also for the two-operand kinds.
      {Add{}, {{2, 3}, {3}}, {2, 3}},
      {Sqrt{}, {{4}}, {4}},
      {Concat{1}, {{2, 3}, {2, 4}, {2, 5}}, {2, 12}},
      {Concat{1}, {{2, 3}}, {2, 3}},
      {Gather{1}, {{4, 5, 6}, {2, 3}}, {4, 2, 3, 6}},
      {Gather{5}, {{4, 5}, {2, 3}}, {4, 5, 2, 3}},
      {Gather{0}, {{4, 5}, {7}, {9}}, {7, 5}},
      {Pad{0, 1, 2}, {{5}}, {8}},
      {Permute{{2, 0, 1}}, {{2, 3, 4}}, {4, 2, 3}},
      {Reduce{{2, 0}, ReduceOpKind::Add}, {{2, 3, 4}}, {3}},
      {Reduce{{1, 1}, ReduceOpKind::Max}, {{2, 3, 4}}, {2}},
      {Reduce{{}, ReduceOpKind::Sub}, {{2, 3}}, {2, 3}},
      {Reshape{{-1, 4}}, {{2, 3, 4}}, {6, 4}},
      {Reshape{{-1, -1, 6}}, {{2, 3, 4}}, {4, 4, 6}},
      {Reshape{{0, 5}}, {{2, 3, 4}}, {0, 5}},
      {Slice{0, -2, std::nullopt}, {{5}}, {2}},
      {Slice{0, 4, 2}, {{5}}, {0}},
      {Slice{0, -10, 3}, {{5}}, {3}},
      {Slice{1, std::nullopt, std::nullopt}, {{2, 5}}, {2, 5}},
      {Slide{1, 3}, {{2, 5}}, {2, 3, 3}},
      {Slide{1, 5}, {{2, 5}}, {2, 1, 5}},
      {Stride{0, -2}, {{5}}, {3}},
      {Stride{0, 2}, {{6}}, {3}},
      {Tile{2, 4}, {{2, 3}}, {2, 3, 4}},
      {Tile{0, 4}, {{2, 3}}, {4, 2, 3}},
  };
  for (const Case& c : cases) {
    std::vector<UnlabeledShape> shapes(c.inputs.begin(), c.inputs.end());
    std::vector<const UnlabeledShape*> refs;
    for (const UnlabeledShape& s : shapes) refs.push_back(&s);
    auto out = c.op.output_shape(refs);
    ASSERT_TRUE(out.has_value()) << to_debug(c.op) << ": " << out.error().display();
    EXPECT_EQ(out->sizes, c.expected) << to_debug(c.op);
  }
}

TEST(PrimitiveOperatorTest, OutputShapeFailures) {
  EXPECT_ERROR(shape_of(Reduce{{3}, ReduceOpKind::Add}, {{2, 3, 4}}), "axis out of range");
  EXPECT_ERROR(shape_of(Reduce{{2, 2}, ReduceOpKind::Add}, {{2, 3, 4}}), "axis out of range");

  const std::string out_of_bounds = "index out of bounds: the len is ";
  EXPECT_PANIC((void)shape_of(Add{}, {}), out_of_bounds + "0 but the index is 0");
  EXPECT_PANIC((void)shape_of(Gather{0}, {{4}}), out_of_bounds + "1 but the index is 1");
  EXPECT_PANIC((void)shape_of(Pad{2, 1, 1}, {{4, 4}}), out_of_bounds + "2 but the index is 2");
  EXPECT_PANIC((void)shape_of(Concat{1}, {{2, 3}, {2}}), out_of_bounds + "1 but the index is 1");
  EXPECT_PANIC((void)shape_of(Slice{256, 0, 1}, {Sizes(300, 1)}),
               "axis 256 does not fit a one-byte axis index");
  EXPECT_PANIC((void)shape_of(Gather{~std::uint64_t{0}}, {{4}, {2}}),
               "attempt to add with overflow");
  EXPECT_PANIC((void)shape_of(Pad{0, ~std::uint64_t{0}, 0}, {{1}}), "attempt to add with overflow");
  EXPECT_PANIC((void)shape_of(Reshape{{0, -1}}, {{2, 3, 4}}),
               "attempt to calculate the remainder with a divisor of zero");
  EXPECT_PANIC((void)shape_of(Reshape{{5, -1}}, {{2, 3, 4}}),
               "cannot reshape a volume of 24 into [5, -1]");
  EXPECT_PANIC((void)shape_of(Reshape{{-2, 12}}, {{2, 3, 4}}),
               "invalid reshape size -2 in [-2, 12]");
  EXPECT_PANIC((void)shape_of(Slide{1, 6}, {{2, 5}}), "attempt to subtract with overflow");
  EXPECT_PANIC((void)shape_of(Stride{0, 0}, {{5}}), "attempt to subtract with overflow");
  EXPECT_PANIC((void)shape_of(Tile{3, 4}, {{2, 3}}),
               "tile axis 3 is beyond the rank 2 of UnlabeledShape { sizes: [2, 3] }");
  EXPECT_PANIC((void)shape_of(Permute{{1, 0}}, {{2, 3, 4}}),
               "assertion `left == right` failed: UnlabeledShape { sizes: [2, 3, 4] }: [1, 0]");
}

TEST(PrimitiveOperatorTest, TextForms) {
  struct Case {
    PrimitiveOperator op;
    std::string display;
    std::string debug;
  };
  const Case cases[] = {
      {PrimitiveOperator(), "Noop", "Noop"},
      {NegExp{}, "NegExp", "NegExp"},
      {Concat{2}, "Concat\n axis: 2", "Concat { axis: 2 }"},
      {Gather{0}, "Gather\n axis: 0", "Gather { axis: 0 }"},
      {Pad{1, 2, 3}, "Pad\n axis: 1 (left:(2) + right(3))", "Pad { axis: 1, left: 2, right: 3 }"},
      {Permute{{0, 2, 1}}, "Permute\n[0, 2, 1]", "Permute { permutation: [0, 2, 1] }"},
      {Reduce{{0, 1}, ReduceOpKind::Min}, "Reduce with Min\n[0, 1]",
       "Reduce { axes: [0, 1], op_kind: Min }"},
      {Reshape{{-1, 4}}, "Reshape", "Reshape { sizes: [-1, 4] }"},
      {Slice{0, std::nullopt, 3}, "Slice\n axis: 0, start: None, end: Some(3)",
       "Slice { axis: 0, start: None, end: Some(3) }"},
      {Slide{1, 3}, "Slide\n axis: 1, window: 3", "Slide { axis: 1, window: 3 }"},
      {Stride{0, -2}, "Stride\n axis: 0, step: -2", "Stride { axis: 0, step: -2 }"},
      {Tile{2, 4}, "Tile\n axis: 2, size: 4", "Tile { axis: 2, size: 4 }"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_display(c.op), c.display);
    EXPECT_EQ(to_debug(c.op), c.debug);
  }
  EXPECT_EQ(to_display(ReduceOpKind::Div), "Div");
  EXPECT_EQ(to_debug(ReduceOpKind::Max), "Max");
}

using Bytes = std::vector<std::uint8_t>;

Bytes le(std::uint64_t v, int n) {
  Bytes out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return out;
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(PrimitiveOperatorTest, StoredForm) {
  struct Case {
    PrimitiveOperator op;
    Bytes bytes;
  };
  const Case cases[] = {
      {Reduce{{1}, ReduceOpKind::Max}, cat({{0x17, 0, 0, 0}, le(1, 8), le(1, 8), {4, 0, 0, 0}})},
      {Reduce{{1, 2}, ReduceOpKind::Max}, cat({le(23, 4), le(2, 8), le(1, 8), le(2, 8), le(4, 4)})},
      {Slice{3, std::nullopt, std::nullopt}, cat({le(25, 4), le(3, 8), {0, 0}})},
      {Slice{0, -1, 2}, cat({le(25, 4), le(0, 8), {1}, Bytes(8, 0xFF), {1}, le(2, 8)})},
      {Tanh{}, le(22, 4)},
      {Sqrt{}, le(27, 4)},
      {Sub{}, le(29, 4)},
      {Tile{1, 7}, cat({le(30, 4), le(1, 8), le(7, 8)})},
      {Stride{2, -3}, cat({le(28, 4), le(2, 8), le(static_cast<std::uint64_t>(-3), 8)})},
      {Reshape{{}}, cat({le(24, 4), le(0, 8)})},
      {Pad{1, 2, 3}, cat({le(17, 4), le(1, 8), le(2, 8), le(3, 8)})},
      {Permute{{1, 0}}, cat({le(18, 4), le(2, 8), le(1, 8), le(0, 8)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(to_debug(c.op));
    EXPECT_EQ(stored::encode(c.op), c.bytes);
    EXPECT_EQ(stored::stored_size(c.op), c.bytes.size());
    auto back = stored::decode<PrimitiveOperator>(c.bytes);
    ASSERT_TRUE(back.has_value()) << back.error().display();
    EXPECT_EQ(*back, c.op);
    EXPECT_EQ(hash_value(*back), hash_value(c.op));
    EXPECT_EQ(stored::encode(*back), c.bytes);
  }

  // Every kind keeps its index.
  for (std::uint32_t i = 0; i < kPrimitiveKindCount; ++i) {
    auto op = stored::decode<PrimitiveOperator>(cat({le(i, 4), Bytes(64, 0)}));
    ASSERT_TRUE(op.has_value()) << i;
    EXPECT_EQ(op->kind_index(), i);
    EXPECT_EQ(op->name(), kPrimitiveKinds[i].name);
  }
  EXPECT_EQ(kPrimitiveKindCount, 31u);

  EXPECT_ERROR(stored::decode<PrimitiveOperator>(le(31, 4)),
               "invalid value: integer `31`, expected variant index 0 <= i < 31");
  EXPECT_ERROR(stored::decode<PrimitiveOperator>(cat({le(23, 4), le(0, 8), le(6, 4)})),
               "invalid value: integer `6`, expected variant index 0 <= i < 6");
  EXPECT_ERROR(stored::decode<PrimitiveOperator>(cat({le(25, 4), le(0, 8), {2}})),
               "tag for enum is not valid, found 2");
  EXPECT_ERROR(stored::decode<PrimitiveOperator>(cat({le(26, 4), le(0, 8)})),
               "io error: unexpected end of file");
}

}  // namespace
}  // namespace npu::prim
