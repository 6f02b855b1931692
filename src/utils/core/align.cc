#include "utils/core/align.h"

#include "utils/core/text.h"

namespace npu::utils {

std::string AlignError::display() const {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, OutOfRange>) {
          return v.value + " is out of range.";
        } else if constexpr (std::is_same_v<V, ApplyError>) {
          return "interal application failed.";
        } else if constexpr (std::is_same_v<V, AlignmentError>) {
          return std::to_string(v.required) + " alignment is required.";
        } else {
          return "TryFromError";
        }
      },
      value);
}

void npu_display(std::string& out, const AlignError& e) {
  out += e.display();
}

void append_aligned_debug(std::string& out, std::uint64_t alignment, UInt30 inner) {
  out += "AlignedNum(alignment: ";
  out += std::to_string(alignment);
  out += ", inner: ";
  write_debug(out, inner);
  out += ")\n";
}

namespace align {

std::expected<UInt30, AlignError> aligned_div(std::uint64_t value, std::uint64_t unit) {
  if (checked_rem(value, unit) != 0) return std::unexpected(AlignError::new_alignment(unit));
  auto count = UInt30::try_from(value / unit);
  if (!count) return std::unexpected(AlignError{AlignError::TryFromError{}});
  return *count;
}

std::uint64_t aligned_mul(UInt30 count, std::uint64_t unit) {
  return checked_mul(count.get(), unit);
}

std::expected<UInt30, AlignError> aligned_div_ceil(std::uint64_t value, std::uint64_t unit) {
  return aligned_div(align_up(value, unit), unit);
}

void pad_to_unit(std::vector<std::uint8_t>& bytes, std::uint64_t unit) {
  auto count = aligned_div_ceil(bytes.size(), unit);
  if (!count) panic_failed(count.error().display());
  bytes.resize(static_cast<std::size_t>(aligned_mul(*count, unit)), 0);
}

}  // namespace align
}  // namespace npu::utils
