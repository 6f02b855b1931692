#pragma once
// The operands of the machine instructions: one-value wrappers, each stored
// exactly as its inner integer. The number in an immediate's name is the bit
// width the value must fit when the instruction is packed into a machine word;
// the records themselves hold any value of their inner type and reading the
// stored form checks nothing (the packer does).

#include <cstdint>

#include "utils/core/record.h"

namespace npu::isa {

#define NPU_ISA_OPERAND(Name, Inner) \
  struct Name {                      \
    Inner value = 0;                 \
    NPU_TUPLE(Name, value)           \
  };

// A scalar register of the processing element.
NPU_ISA_OPERAND(RegisterIndex, std::uint8_t)
// A special-function register.
NPU_ISA_OPERAND(SfrIndex, std::uint16_t)

// Signed immediates.
NPU_ISA_OPERAND(ImmediateValue3, std::int8_t)
NPU_ISA_OPERAND(ImmediateValue8, std::int8_t)
NPU_ISA_OPERAND(ImmediateValue11, std::int16_t)
NPU_ISA_OPERAND(ImmediateValue12, std::int16_t)
NPU_ISA_OPERAND(ImmediateValue15, std::int16_t)
NPU_ISA_OPERAND(ImmediateValue20, std::int32_t)
NPU_ISA_OPERAND(ImmediateValue25, std::int32_t)

// Unsigned immediates.
NPU_ISA_OPERAND(UnsignedImmediateValue1, std::uint8_t)
NPU_ISA_OPERAND(UnsignedImmediateValue2, std::uint8_t)
NPU_ISA_OPERAND(UnsignedImmediateValue3, std::uint8_t)
NPU_ISA_OPERAND(UnsignedImmediateValue8, std::uint8_t)
NPU_ISA_OPERAND(UnsignedImmediateValue11, std::uint16_t)
NPU_ISA_OPERAND(UnsignedImmediateValue16, std::uint16_t)
NPU_ISA_OPERAND(UnsignedImmediateValue20, std::uint32_t)
NPU_ISA_OPERAND(UnsignedImmediateValue25, std::uint32_t)

// A processing element.
NPU_ISA_OPERAND(PeId, std::uint8_t)
// An entry of a program's task-information table.
NPU_ISA_OPERAND(TaskInfoIndex, std::uint8_t)
// The tag an asynchronous memory transfer signals when it completes.
NPU_ISA_OPERAND(CompletionId, std::uint8_t)
// An address in instruction memory.
NPU_ISA_OPERAND(InstructionAddress, std::uint32_t)
// An address in DRAM.
NPU_ISA_OPERAND(DramAddress, std::uint64_t)

#undef NPU_ISA_OPERAND

// The part of the tensor register file an operand addresses; stored as the
// u32 index of the part, printed "TrfAddress(SecondHalf)".
struct TrfAddress {
  enum class Part : std::uint8_t { FirstHalf, SecondHalf, Full };
  Part value = Part::FirstHalf;
  NPU_TUPLE(TrfAddress, value)
};
NPU_ENUM(TrfAddress::Part, FirstHalf, SecondHalf, Full)

}  // namespace npu::isa
