#pragma once
// Integer helpers of the layout arithmetic: rounding up to a multiple, the next
// power of two, greatest common divisor and least common multiple, and the
// inverse of a permutation. All overflow-checked.

#include <cstdint>
#include <span>
#include <vector>

namespace npu::arith {

// The smallest multiple of `alignment` not below `value`; an alignment of 0
// stops ("assertion failed: alignment != 0").
std::uint64_t align_up(std::uint64_t value, std::uint64_t alignment);

// The next power of two of x; 1 for 0 and 1.
std::uint64_t next_pow2(std::uint64_t x);

bool is_pow2(std::uint64_t x);

std::uint64_t gcd(std::uint64_t a, std::uint64_t b);

// a * b / gcd(a, b); the product is formed first and must fit; two zeros stop.
std::uint64_t lcm(std::uint64_t a, std::uint64_t b);

// ceil(a / b); b = 0 stops.
std::uint64_t div_ceil(std::uint64_t a, std::uint64_t b);

// The product of the values (1 for none), overflow-checked.
std::uint64_t product(std::span<const std::uint64_t> values);

// Whether the list holds each of 0 .. n-1 exactly once.
bool is_permutation(std::span<const std::uint64_t> p);

// q with q[p[i]] = i; an entry not below the length stops.
std::vector<std::uint64_t> inverse_permutation(std::span<const std::uint64_t> p);

// The row-major strides of a size list (innermost 1).
std::vector<std::uint64_t> row_major_strides(std::span<const std::uint64_t> sizes);

}  // namespace npu::arith
