#include "numeric/float8.h"

#include <cmath>

#include "utils/core/real_format.h"

namespace npu {
namespace float8_detail {
namespace {

constexpr std::uint32_t kQuietNan = 0x7FC00000;

// 2^k for k in the normal single-precision range.
constexpr float pow2(int k) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(k + 127) << 23);
}

constexpr std::array<float, 256> make_e4() {
  std::array<float, 256> t{};
  for (int c = 0; c < 256; ++c) {
    int e = (c >> 3) & 0xF;
    int m = c & 7;
    float v;
    if ((c & 0x7F) == 0x7F) {
      t[c] = std::bit_cast<float>(kQuietNan);
      continue;
    }
    if (e == 0) {
      v = static_cast<float>(m) * pow2(-9);
    } else {
      v = static_cast<float>(8 + m) * pow2(e - 10);
    }
    t[c] = (c & 0x80) ? -v : v;
  }
  return t;
}

constexpr std::array<float, 256> make_e5() {
  std::array<float, 256> t{};
  for (int c = 0; c < 256; ++c) {
    int e = (c >> 2) & 0x1F;
    int m = c & 3;
    float v;
    if (e == 31) {
      if (m != 0) {
        t[c] = std::bit_cast<float>(kQuietNan);
        continue;
      }
      v = std::bit_cast<float>(0x7F800000u);
    } else if (e == 0) {
      v = static_cast<float>(m) * pow2(-16);
    } else {
      v = static_cast<float>(4 + m) * pow2(e - 17);
    }
    t[c] = (c & 0x80) ? -v : v;
  }
  return t;
}

}  // namespace

constexpr std::array<float, 256> kE4DecodeTable = make_e4();
constexpr std::array<float, 256> kE5DecodeTable = make_e5();
const std::array<float, 256> kE4Decode = kE4DecodeTable;
const std::array<float, 256> kE5Decode = kE5DecodeTable;

static_assert(kE4DecodeTable[0x7E] == 448.0f && kE4DecodeTable[0xFE] == -448.0f);
static_assert(kE4DecodeTable[0x01] == 0.001953125f);
static_assert(kE5DecodeTable[0x7B] == 57344.0f && kE5DecodeTable[0xFB] == -57344.0f);
static_assert(kE5DecodeTable[0x01] == 1.52587890625e-05f);

std::string format_float(float value, const FloatSpec& spec) {
  std::string text;
  if (spec.precision < 0 || std::isnan(value) || std::isinf(value)) {
    append_real_display(text, value);
  } else {
    text = fmt::format("{:.{}f}", value, spec.precision);
  }
  auto length = static_cast<int>(text.size());
  if (spec.width <= length) return text;
  auto pad = static_cast<std::size_t>(spec.width - length);
  switch (spec.align) {
    case '<':
      return text + std::string(pad, spec.fill);
    case '^':
      return std::string(pad / 2, spec.fill) + text + std::string(pad - pad / 2, spec.fill);
    default:
      return std::string(pad, spec.fill) + text;
  }
}

}  // namespace float8_detail

void npu_display(std::string& out, f8_e4 v) {
  append_real_display(out, v.to_f32());
}
void npu_debug(std::string& out, f8_e4 v) {
  append_real_display(out, v.to_f32());
}
void npu_display(std::string& out, f8_e5 v) {
  append_real_display(out, v.to_f32());
}
void npu_debug(std::string& out, f8_e5 v) {
  append_real_display(out, v.to_f32());
}

}  // namespace npu
