#pragma once
// Expected stored bytes in tests, written out field by field.

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace npu::ir {

// Little-endian bytes, appended value by value.
struct StoredBytes {
  std::vector<std::uint8_t> data;

  StoredBytes& raw(std::initializer_list<std::uint8_t> bytes) {
    data.insert(data.end(), bytes);
    return *this;
  }
  StoredBytes& u8(std::uint8_t v) { return le(v, 1); }
  StoredBytes& u32(std::uint32_t v) { return le(v, 4); }
  StoredBytes& u64(std::uint64_t v) { return le(v, 8); }
  StoredBytes& i64(std::int64_t v) { return le(static_cast<std::uint64_t>(v), 8); }
  StoredBytes& f32(float v) { return le(std::bit_cast<std::uint32_t>(v), 4); }
  StoredBytes& f64(double v) { return le(std::bit_cast<std::uint64_t>(v), 8); }
  StoredBytes& text(std::string_view s) {
    u64(s.size());
    data.insert(data.end(), s.begin(), s.end());
    return *this;
  }
  StoredBytes& append(const std::vector<std::uint8_t>& bytes) {
    data.insert(data.end(), bytes.begin(), bytes.end());
    return *this;
  }

 private:
  StoredBytes& le(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
};

}  // namespace npu::ir
