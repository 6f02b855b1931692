#pragma once
// The aligned number `AlignedNum<K>`, a byte quantity held as a 30-bit count
// of the alignment units of its kind K, and the conversions between byte
// values and such counts. The rounding itself (`align_up`, `div_ceil`, ...) is
// in integer.h.
//
// A kind is a type whose static `alignment()` answers the unit in bytes; the
// kinds that read the process-wide hardware configuration are declared with
// the configuration. The unit is read on every use and never stored, so two
// aligned numbers of different kinds are different types.

#include <concepts>
#include <cstdint>
#include <expected>
#include <string>
#include <variant>
#include <vector>

#include "utils/core/checked.h"
#include "utils/core/error.h"
#include "utils/core/integer.h"
#include "utils/core/record.h"

namespace npu::utils {

// The error of the alignment conversions.
struct AlignError {
  struct OutOfRange {
    std::string value;
    NPU_RECORD(OutOfRange, value)
  };
  struct ApplyError {
    NPU_RECORD(ApplyError)
  };
  struct AlignmentError {
    std::uint64_t required = 0;
    NPU_RECORD(AlignmentError, required)
  };
  struct TryFromError {
    NPU_RECORD(TryFromError)
  };

  std::variant<OutOfRange, ApplyError, AlignmentError, TryFromError> value;
  NPU_TRANSPARENT(AlignError, value)

  static AlignError new_alignment(std::uint64_t required) {
    return AlignError{AlignmentError{required}};
  }
  // "32 alignment is required.", "TryFromError", ...
  std::string display() const;
  // The display text as an error report.
  Error to_error() const { return Error(display()); }
};
void npu_display(std::string& out, const AlignError& e);

template <typename K>
concept AlignmentKind = requires {
  { K::alignment() } -> std::convertible_to<std::uint64_t>;
};

template <AlignmentKind K>
struct AlignedNum {
  UInt30 inner;
  NPU_TUPLE(AlignedNum, inner)

  // The unit of this kind in bytes, read anew on every call.
  static std::uint64_t alignment() { return static_cast<std::uint64_t>(K::alignment()); }
  constexpr std::uint64_t count() const { return inner.value; }
};

namespace align {

// The count of `value` in units of `unit`: AlignmentError when `value` is not
// a multiple (tested first), TryFromError when the count exceeds 30 bits. A
// zero unit stops.
std::expected<UInt30, AlignError> aligned_div(std::uint64_t value, std::uint64_t unit);
// count * unit, overflow-checked.
std::uint64_t aligned_mul(UInt30 count, std::uint64_t unit);

template <AlignmentKind K>
std::expected<AlignedNum<K>, AlignError> aligned_div(std::uint64_t value) {
  UInt30 count = NPU_TRY(aligned_div(value, AlignedNum<K>::alignment()));
  return AlignedNum<K>{count};
}

template <AlignmentKind K>
std::uint64_t aligned_mul(const AlignedNum<K>& n) {
  return aligned_mul(n.inner, AlignedNum<K>::alignment());
}

// The byte value as a signed 64-bit integer; out of range stops.
template <AlignmentKind K>
std::expected<std::int64_t, AlignError> aligned_mul_to_i64(const AlignedNum<K>& n) {
  return narrow<std::int64_t>(aligned_mul(n));
}

// The byte value as an unsigned 32-bit integer; out of range stops.
template <AlignmentKind K>
std::expected<std::uint32_t, AlignError> aligned_mul_to_u32(const AlignedNum<K>& n) {
  return narrow<std::uint32_t>(aligned_mul(n));
}

// `value` rounded up to `unit`, as a count: never misaligned, TryFromError
// beyond 30 bits.
std::expected<UInt30, AlignError> aligned_div_ceil(std::uint64_t value, std::uint64_t unit);

// Extends `bytes` with zeros to the next multiple of `unit`; a length whose
// count exceeds 30 bits stops.
void pad_to_unit(std::vector<std::uint8_t>& bytes, std::uint64_t unit);

}  // namespace align

void append_aligned_debug(std::string& out, std::uint64_t alignment, UInt30 inner);

// Debug text: "AlignedNum(alignment: 32, inner: UInt30(5))" and a line feed.
template <AlignmentKind K>
void npu_debug(std::string& out, const AlignedNum<K>& n) {
  append_aligned_debug(out, AlignedNum<K>::alignment(), n.inner);
}

// Display text: the byte value alone.
template <AlignmentKind K>
void npu_display(std::string& out, const AlignedNum<K>& n) {
  out += std::to_string(align::aligned_mul(n));
}

}  // namespace npu::utils
