#pragma once
// The unit-only enums of the instruction set whose variants stand for
// hardware codes (coded_enums.def): the operator selectors of operator
// instructions, the jump conditions, the profile counters, the vector
// engine's input/output modes and the instructions of its six function units.
//
// Each enum's values are its declaration positions, which are also the
// stored indices; `code(value)` answers the hardware code. The two differ
// where the code table has gaps: `RegisterOperatorIndex::Subtract` is stored
// as 7 and has code 8.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "utils/core/record.h"

namespace npu::isa {

#define NPU_ISA_ENUM_BEGIN(E) enum class E : std::uint8_t {
#define NPU_ISA_ENUM_VARIANT(E, V, code) V,
#define NPU_ISA_ENUM_END(E) \
  }                         \
  ;
#include "isa/coded_enums.def"
#undef NPU_ISA_ENUM_BEGIN
#undef NPU_ISA_ENUM_VARIANT
#undef NPU_ISA_ENUM_END

// The hardware codes of an enum, by stored index.
template <typename E>
struct CodedEnum;

#define NPU_ISA_ENUM_BEGIN(E) \
  template <>                 \
  struct CodedEnum<E> {       \
    static constexpr std::uint8_t codes[] = {
#define NPU_ISA_ENUM_VARIANT(E, V, code) code,
#define NPU_ISA_ENUM_END(E) \
  }                         \
  ;                         \
  }                         \
  ;
#include "isa/coded_enums.def"
#undef NPU_ISA_ENUM_BEGIN
#undef NPU_ISA_ENUM_VARIANT
#undef NPU_ISA_ENUM_END

// The names of the variants, for the record facility (debug text by name,
// stored form by index).
#define NPU_ISA_ENUM_BEGIN(E)                                                               \
  constexpr record::EnumTable<E, std::size(CodedEnum<E>::codes)> npu_enum_table(const E*) { \
    record::EnumTable<E, std::size(CodedEnum<E>::codes)> table {                            \
      {
#define NPU_ISA_ENUM_VARIANT(E, V, code) #V,
#define NPU_ISA_ENUM_END(E)                                                                  \
  }                                                                                          \
  , {}                                                                                       \
  }                                                                                          \
  ;                                                                                          \
  for (std::size_t i = 0; i < table.values.size(); ++i) table.values[i] = static_cast<E>(i); \
  return table;                                                                              \
  }
#include "isa/coded_enums.def"
#undef NPU_ISA_ENUM_BEGIN
#undef NPU_ISA_ENUM_VARIANT
#undef NPU_ISA_ENUM_END

// The hardware code of a variant.
template <typename E>
requires requires {
  CodedEnum<E>::codes;
}
constexpr std::uint8_t code(E value) {
  return CodedEnum<E>::codes[static_cast<std::size_t>(value)];
}

}  // namespace npu::isa
