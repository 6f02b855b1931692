#include "isa/base_instruction.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "isa/testing.h"
#include "utils/core/hash.h"

namespace npu::isa {
namespace {

using testing::Bytes;
using testing::expect_round_trip;
using testing::put;

// The bytes after the variant index, by variant.
constexpr std::array<std::size_t, 50> kOperandBytes = {
    0, 0, 5, 5, 5, 4, 4, 3, 3, 5, 3, 4, 4, 3, 4, 3, 3, 5, 5, 4, 0, 5, 5, 5, 5,
    5, 2, 1, 8, 8, 8, 8, 6, 6, 1, 1, 7, 7, 5, 1, 5, 8, 0, 4, 0, 4, 4, 5, 2, 0};

// A variant whose operands are all different and negative where signed (the
// selectors take their last variant).
template <typename V>
V filled() {
  V v{};
  int n = 1;
  record::for_each_field(v, [&](std::string_view, auto& f) {
    using F = std::remove_cvref_t<decltype(f)>;
    if constexpr (record::UnitEnum<F>) {
      f = static_cast<F>(record::enum_count<F> - 1);
    } else {
      f.value = static_cast<decltype(f.value)>(-(n++));
    }
  });
  return v;
}

TEST(BaseInstruction, EveryVariantRoundTripsAtItsWidth) {
  ASSERT_EQ(kBaseInstructionCount, 50u);
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (
        [&] {
          BaseInstruction inst = filled<std::variant_alternative_t<I, BaseInstruction::Variant>>();
          Bytes bytes = expect_round_trip(inst);
          ASSERT_EQ(bytes.size(), 4 + kOperandBytes[I]) << to_debug(inst);
          EXPECT_EQ(bytes[0], I);
        }(),
        ...);
  }
  (std::make_index_sequence<kBaseInstructionCount>{});
}

TEST(BaseInstruction, GoldenBytes) {
  struct Case {
    BaseInstruction inst;
    Bytes bytes;
  };
  const Case cases[] = {
      {BaseInstruction::Nop{}, {0, 0, 0, 0}},
      {BaseInstruction::ProfileFlush{}, {0x31, 0, 0, 0}},
      {BaseInstruction::MovRegister{{3}, {-1}}, {2, 0, 0, 0, 3, 0xff, 0xff, 0xff, 0xff}},
      {BaseInstruction::LoadSfr{{1}, {2}, {3}, {4}, {5}}, {17, 0, 0, 0, 1, 2, 3, 4, 5}},
      // The selector is stored by index (8), not by operator code (11).
      {BaseInstruction::ImmediateOperator{
           {1}, {2}, ImmediateOperatorIndex::FixedpointToFloat, {-2}},
       {28, 0, 0, 0, 1, 2, 8, 0, 0, 0, 0xfe, 0xff}},
      {BaseInstruction::RegisterOperator{{1}, {2}, {3}, RegisterOperatorIndex::FloatDiv, {4}},
       {30, 0, 0, 0, 1, 2, 3, 13, 0, 0, 0, 4}},
      // The condition comes before the target here and last in the register forms.
      {BaseInstruction::ConditionalJump{{1}, {2}, JumpConditionIndex::Less, {0x123}},
       {31, 0, 0, 0, 1, 2, 4, 0, 0, 0, 0x23, 0x01}},
      {BaseInstruction::ConditionalJumpRegisterA{{1}, {2}, {3}, JumpConditionIndex::NotZero},
       {37, 0, 0, 0, 1, 2, 3, 3, 0, 0, 0}},
      {BaseInstruction::Profile{ProfileTypeIndex::LastStodBytes, {0xabcde}},
       {41, 0, 0, 0, 30, 0, 0, 0, 0xde, 0xbc, 0x0a, 0}},
      {BaseInstruction::StoreMultipleRegister{{1}, {2}, {-3}, {-4}},
       {47, 0, 0, 0, 1, 2, 0xfd, 0xfc, 0xff}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stored::encode(c.inst), c.bytes) << to_debug(c.inst);
    auto back = stored::decode<BaseInstruction>(c.bytes);
    ASSERT_TRUE(back) << back.error().display();
    EXPECT_TRUE(*back == c.inst) << to_debug(*back);
  }
}

TEST(BaseInstruction, OperandsAreNotRangeChecked) {
  // A one-bit immediate holding 7 reads back unchanged.
  auto load = stored::decode<BaseInstruction>(Bytes{32, 0, 0, 0, 1, 2, 7, 3, 0, 0});
  ASSERT_TRUE(load);
  EXPECT_EQ(std::get<BaseInstruction::LoadRegister>(load->value).is_signed.value, 7);
  // So does a 20-bit immediate outside 20 bits.
  auto mov = stored::decode<BaseInstruction>(Bytes{2, 0, 0, 0, 1, 0, 0, 0, 0x40});
  ASSERT_TRUE(mov);
  EXPECT_EQ(std::get<BaseInstruction::MovRegister>(mov->value).value.value, 0x40000000);
}

TEST(BaseInstruction, ReadErrors) {
  struct Case {
    Bytes bytes;
    const char* error;
  };
  const Case cases[] = {
      {{50, 0, 0, 0}, "invalid value: integer `50`, expected variant index 0 <= i < 50"},
      // ImmediateOperator with selector 11.
      {{28, 0, 0, 0, 1, 2, 11, 0, 0, 0, 0, 0},
       "invalid value: integer `11`, expected variant index 0 <= i < 11"},
      // RegisterOperator with selector 14.
      {{30, 0, 0, 0, 1, 2, 3, 14, 0, 0, 0, 0},
       "invalid value: integer `14`, expected variant index 0 <= i < 14"},
      // ConditionalJump with condition 8 fails although its target follows.
      {{31, 0, 0, 0, 1, 2, 8, 0, 0, 0, 0, 0},
       "invalid value: integer `8`, expected variant index 0 <= i < 8"},
      {{41, 0, 0, 0, 31, 0, 0, 0, 0, 0, 0, 0},
       "invalid value: integer `31`, expected variant index 0 <= i < 31"},
      {{}, "io error: unexpected end of file"},
      {{2, 0, 0}, "io error: unexpected end of file"},
      {{2, 0, 0, 0, 3, 0xff, 0xff, 0xff}, "io error: unexpected end of file"},
  };
  for (const auto& c : cases) EXPECT_ERROR(stored::decode<BaseInstruction>(c.bytes), c.error);
}

TEST(BaseInstruction, SelectorsKeepTheirHardwareCodes) {
  auto reg = stored::decode<RegisterOperatorIndex>(Bytes{7, 0, 0, 0});
  ASSERT_TRUE(reg);
  EXPECT_EQ(*reg, RegisterOperatorIndex::Subtract);
  EXPECT_EQ(code(*reg), 8);
  EXPECT_EQ(stored::encode(RegisterOperatorIndex::FloatDiv), (Bytes{13, 0, 0, 0}));
  EXPECT_EQ(code(RegisterOperatorIndex::FloatDiv), 14);
  auto imm = stored::decode<ImmediateOperatorIndex>(Bytes{8, 0, 0, 0});
  ASSERT_TRUE(imm);
  EXPECT_EQ(*imm, ImmediateOperatorIndex::FixedpointToFloat);
  EXPECT_EQ(code(*imm), 11);
  EXPECT_EQ(code(ImmediateOperatorIndex::CountLeadingZero), 7);
  EXPECT_EQ(code(JumpConditionIndex::GreaterOrEqualUnsigned), 7);
  EXPECT_EQ(record::enum_count<ProfileTypeIndex>, 31u);
  EXPECT_EQ(to_debug(ProfileTypeIndex::TotalDramToSramCompleteCount),
            "TotalDramToSramCompleteCount");
}

TEST(Operands, StoredAsTheirInnerValue) {
  EXPECT_EQ(expect_round_trip(ImmediateValue25{-2}), (Bytes{0xfe, 0xff, 0xff, 0xff}));
  EXPECT_EQ(expect_round_trip(DramAddress{0x0102030405060708}), (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(expect_round_trip(PeId{3}), (Bytes{3}));
  EXPECT_EQ(expect_round_trip(TrfAddress{TrfAddress::Part::Full}), (Bytes{2, 0, 0, 0}));
  EXPECT_EQ(to_debug(TrfAddress{TrfAddress::Part::SecondHalf}), "TrfAddress(SecondHalf)");
  EXPECT_EQ(to_debug(CompletionId{7}), "CompletionId(7)");
  EXPECT_ERROR(stored::decode<TrfAddress>(Bytes{3, 0, 0, 0}),
               "invalid value: integer `3`, expected variant index 0 <= i < 3");
}

TEST(BaseInstruction, DebugTextAndCopies) {
  BaseInstruction mov = BaseInstruction::MovRegister{{3}, {-1}};
  EXPECT_EQ(to_debug(mov),
            "MovRegister { destination: RegisterIndex(3), value: ImmediateValue20(-1) }");
  EXPECT_EQ(to_debug(BaseInstruction{}), "Nop");
  EXPECT_EQ(to_debug(BaseInstruction::ImmediateOperator{
                {0}, {1}, ImmediateOperatorIndex::FloatSqrt, {-5}}),
            "ImmediateOperator { destination: RegisterIndex(0), source: RegisterIndex(1), func: "
            "FloatSqrt, value: ImmediateValue11(-5) }");

  BaseInstruction copy = mov;
  EXPECT_TRUE(copy == mov);
  EXPECT_EQ(hash_value(copy), hash_value(mov));
  copy = BaseInstruction::Exit{};
  EXPECT_TRUE(copy != mov);
  EXPECT_NE(hash_value(copy), hash_value(mov));
  copy = std::move(mov);
  EXPECT_EQ(to_debug(copy),
            "MovRegister { destination: RegisterIndex(3), value: ImmediateValue20(-1) }");
}

}  // namespace
}  // namespace npu::isa
