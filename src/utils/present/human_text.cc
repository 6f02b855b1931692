#include "utils/present/human_text.h"

#include <fmt/format.h>

namespace npu::utils {

std::string ordinal(std::uint64_t n) {
  switch (n) {
    case 1:
      return "1st";
    case 2:
      return "2nd";
    case 3:
      return "3rd";
    default:
      return fmt::format("{}th", n);
  }
}

std::string byte_size(std::uint64_t n) {
  constexpr std::uint64_t kib = 1ull << 10;
  if (n < kib) return fmt::format("{} bytes", n);
  struct Unit {
    std::uint64_t below;
    float scale;
    const char* name;
  };
  constexpr Unit units[] = {
      {1ull << 20, 0x1p-10f, "KiB"}, {1ull << 30, 0x1p-20f, "MiB"}, {1ull << 40, 0x1p-30f, "GiB"}};
  for (const Unit& u : units) {
    if (n < u.below)
      return fmt::format("{:.2f} {} ({} bytes)", static_cast<float>(n) * u.scale, u.name, n);
  }
  return fmt::format("{:.2f} TiB ({} bytes)", static_cast<float>(n) * 0x1p-40f, n);
}

}  // namespace npu::utils
