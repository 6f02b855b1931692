#pragma once
// `BaseInstruction`: one machine instruction of the first chip generation,
// exactly one of the fifty variants of base_instructions.def, each a record
// of its operands (operands.h, coded_enums.h).
//
//   BaseInstruction i = BaseInstruction::MovRegister{{3}, {-1}};
//
// Stored form: the u32 variant index, then the operands in table order, each
// as its inner integer or, for the selectors, as a u32 index; `MovRegister`
// above is 02 00 00 00 03 FF FF FF FF. Debug text: the variant's record,
// "MovRegister { destination: RegisterIndex(3), value: ImmediateValue20(-1) }",
// and "Nop" for a variant without operands.

#include <type_traits>
#include <utility>
#include <variant>

#include "isa/coded_enums.h"
#include "isa/operands.h"
#include "isa/variant_record.h"
#include "utils/core/record.h"

namespace npu::isa {

class BaseInstruction {
 public:
  // One record per variant, nested here (BaseInstruction::MovRegister): its
  // members and its field list both come from the variant's table line.
#define NPU_ISA_OPERAND_MEMBER_(V, field) NPU_ISA_OPERAND_MEMBER_2_ field
#define NPU_ISA_OPERAND_MEMBER_2_(Type, name) Type name{};
#define NPU_ISA_OPERAND_LISTED_(V, field) NPU_ISA_OPERAND_LISTED_2_(V, NPU_ISA_OPERAND_NAME_ field)
#define NPU_ISA_OPERAND_LISTED_2_(V, name) NPU_RECORD_TABLE_FIELD(V, name)
#define NPU_ISA_OPERAND_NAME_(Type, name) name
#define NPU_BASE_INSTRUCTION(V, ...)                         \
  struct V {                                                 \
    NPU_PP_FOR_EACH(NPU_ISA_OPERAND_MEMBER_, V, __VA_ARGS__) \
    NPU_RECORD_TABLE_BEGIN(V)                                \
    NPU_PP_FOR_EACH(NPU_ISA_OPERAND_LISTED_, V, __VA_ARGS__) \
    NPU_RECORD_TABLE_END(V)                                  \
  };
#include "isa/base_instructions.def"
#undef NPU_BASE_INSTRUCTION
#undef NPU_ISA_OPERAND_MEMBER_
#undef NPU_ISA_OPERAND_MEMBER_2_
#undef NPU_ISA_OPERAND_LISTED_
#undef NPU_ISA_OPERAND_LISTED_2_
#undef NPU_ISA_OPERAND_NAME_

  using Variant = detail::VariantOf<void
#define NPU_BASE_INSTRUCTION(V, ...) , V
#include "isa/base_instructions.def"
#undef NPU_BASE_INSTRUCTION
                                    >::type;

  Variant value;
  NPU_TRANSPARENT(BaseInstruction, value)

  // `Nop`.
  BaseInstruction() = default;
  template <typename V>
  requires(!std::is_same_v<std::remove_cvref_t<V>, BaseInstruction> &&
           std::is_constructible_v<Variant, V&&>)
      BaseInstruction(V&& v)  // NOLINT: implicit on purpose
      : value(std::forward<V>(v)) {}

  NPU_ISA_VARIANT_RECORD(BaseInstruction)
};

// The number of variants.
inline constexpr std::size_t kBaseInstructionCount = std::variant_size_v<BaseInstruction::Variant>;

}  // namespace npu::isa
