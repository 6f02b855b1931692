#pragma once
// Integers of the compact object-notation text form of metadata values: an
// optional "-", an optional radix prefix "0x" (16), "0o" (8) or "0b" (2), else
// radix 10, then digits of the radix (10 to 15 in either case) with "_"
// allowed between them and ignored. The value must fit the target type.
//
// Failures: "Non-hex digit found" for a character that is no digit of any
// radix up to 16; "Expected integer" for a digit beyond the radix or no digit
// at all; "Number cannot begin with an underscore"; "Integer is out of
// bounds" for a value the type cannot hold.

#include <concepts>
#include <string_view>

#include "utils/core/error.h"

namespace npu::ir {

// Defined for std::int32_t, std::int64_t, std::uint32_t and std::uint64_t.
template <std::integral T>
Result<T> parse_notation_integer(std::string_view text);

}  // namespace npu::ir
