#include "utils/core/integer.h"

namespace npu::utils {

void npu_display(std::string& out, const ConvertError&) {
  out += "bitwise_type::ConvertError";
}

std::expected<std::uint16_t, ConvertError> to_u16(std::uint64_t value) {
  if (value > 0xffff) return std::unexpected(ConvertError{});
  return static_cast<std::uint16_t>(value);
}

std::expected<std::uint32_t, ConvertError> to_u20(std::uint64_t value) {
  if (value > 0xfffff) return std::unexpected(ConvertError{});
  return static_cast<std::uint32_t>(value);
}

std::expected<UInt30, ConvertError> to_u30(std::uint64_t value) {
  auto v = UInt30::try_from(value);
  if (!v) return std::unexpected(ConvertError{});
  return *v;
}

Result<std::int64_t> normalize_index(std::int64_t index, std::int64_t len) {
  // -len is formed without overflow: a len of INT64_MIN admits no index.
  bool below = len > 0 ? index < -len : true;
  if (below || index >= len) return fail("index {} is out of range {}", index, len);
  std::int64_t r = index % len;
  return r < 0 ? r + len : r;
}

std::pair<std::int64_t, std::int64_t> resolve_slice_bounds(std::optional<std::int64_t> start,
                                                           std::optional<std::int64_t> end,
                                                           std::int64_t len) {
  auto resolve = [len](std::int64_t bound) -> std::int64_t {
    if (bound < 0) {
      // bound < -len, written without negating len.
      if (len < 0 || bound + len < 0) return 0;
      return len + bound;
    }
    return bound < len ? bound : len;
  };
  std::int64_t s = resolve(start.value_or(0));
  std::int64_t e = end ? resolve(*end) : len;
  if (s < e) return {s, e};
  return {0, 0};
}

}  // namespace npu::utils
