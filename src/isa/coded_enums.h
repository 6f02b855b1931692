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

// The hardware codes of an enum, by stored index.
template <typename E>
struct CodedEnum;

#define NPU_ISA_ENUM_NAME_(E, pair) NPU_ISA_ENUM_NAME_2_ pair,
#define NPU_ISA_ENUM_NAME_2_(V, code) V
#define NPU_ISA_ENUM_TEXT_(E, pair) NPU_ISA_ENUM_TEXT_2_ pair
#define NPU_ISA_ENUM_TEXT_2_(V, code) #V ","
#define NPU_ISA_ENUM_CODE_(E, pair) NPU_ISA_ENUM_CODE_2_ pair,
#define NPU_ISA_ENUM_CODE_2_(V, code) code
// The enum, its codes, and the names of its variants for the record facility
// (debug text by name, stored form by index).
#define NPU_ISA_CODED_ENUM(E, ...)                                                                 \
  enum class E : std::uint8_t { NPU_PP_FOR_EACH(NPU_ISA_ENUM_NAME_, E, __VA_ARGS__) };             \
  template <>                                                                                      \
  struct CodedEnum<E> {                                                                            \
    static constexpr std::uint8_t codes[] = {NPU_PP_FOR_EACH(NPU_ISA_ENUM_CODE_, E, __VA_ARGS__)}; \
  };                                                                                               \
  [[maybe_unused]] constexpr auto npu_enum_table(const E*) {                                       \
    using enum E;                                                                                  \
    return ::npu::record::make_enum_table<E>(                                                      \
        NPU_PP_FOR_EACH(NPU_ISA_ENUM_TEXT_, E, __VA_ARGS__),                                       \
        std::array{NPU_PP_FOR_EACH(NPU_ISA_ENUM_NAME_, E, __VA_ARGS__)});                          \
  }
#include "isa/coded_enums.def"
#undef NPU_ISA_CODED_ENUM
#undef NPU_ISA_ENUM_NAME_
#undef NPU_ISA_ENUM_NAME_2_
#undef NPU_ISA_ENUM_TEXT_
#undef NPU_ISA_ENUM_TEXT_2_
#undef NPU_ISA_ENUM_CODE_
#undef NPU_ISA_ENUM_CODE_2_

// The hardware code of a variant.
template <typename E>
requires requires {
  CodedEnum<E>::codes;
}
constexpr std::uint8_t code(E value) {
  return CodedEnum<E>::codes[static_cast<std::size_t>(value)];
}

}  // namespace npu::isa
