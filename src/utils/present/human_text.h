#pragma once
// Small display forms of the compilation summaries.

#include <cstdint>
#include <string>

namespace npu::utils {

// "1st", "2nd", "3rd", otherwise the number and "th" (0th, 11th, 21st is
// "21th": only 1, 2 and 3 are special).
std::string ordinal(std::uint64_t n);

// "1023 bytes", "1.50 KiB (1536 bytes)", then MiB, GiB, TiB; the scaled value
// is computed in binary32 and printed with two decimals.
std::string byte_size(std::uint64_t n);

}  // namespace npu::utils
