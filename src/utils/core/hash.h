#pragma once
// Hashing of records and standard values, stable across runs and builds (no
// per-process seed), so that hashes may feed cache keys.
//
//   std::unordered_map<TensorIndex, Tensor, npu::Hash> tensors;
//
// A type takes over its own hash by defining, next to it,
//   std::uint64_t npu_hash(const T& value);

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <ranges>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>

#include "utils/core/record.h"
#include "utils/core/traits.h"

namespace npu {

namespace hash_detail {

constexpr std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return x;
}

constexpr std::uint64_t combine(std::uint64_t seed, std::uint64_t value) {
  return mix(seed + 0x9e3779b97f4a7c15ULL + value);
}

std::uint64_t hash_bytes(const void* data, std::size_t size);

// Where the hash of a record's fields starts.
inline constexpr std::uint64_t kRecordSeed = 0x7265636f7264ULL;

template <typename T>
concept HasHashHook = requires(const T& v) {
  { npu_hash(v) } -> std::convertible_to<std::uint64_t>;
};

}  // namespace hash_detail

template <typename T>
std::uint64_t hash_value(const T& value);

// The hash of a record's fields. A large record may take over its hash only
// to compile it once, in its own .cc: its hook calls this.
template <record::Record T>
std::uint64_t hash_record(const T& value) {
  std::uint64_t h = hash_detail::kRecordSeed;
  record::for_each_field(
      value, [&](std::string_view, const auto& f) { h = hash_detail::combine(h, hash_value(f)); });
  return h;
}

template <typename T>
std::uint64_t hash_value(const T& value) {
  using namespace hash_detail;
  using namespace traits;
  if constexpr (HasHashHook<T>) {
    return npu_hash(value);
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    return mix(static_cast<std::uint64_t>(value) + 0x51ed27ULL);
  } else if constexpr (std::is_same_v<T, float>) {
    return mix(std::bit_cast<std::uint32_t>(value));
  } else if constexpr (std::is_same_v<T, double>) {
    return mix(std::bit_cast<std::uint64_t>(value));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    std::string_view s(value);
    return hash_bytes(s.data(), s.size());
  } else if constexpr (record::Record<T>) {
    return hash_record(value);
  } else if constexpr (is_variant<T>::value) {
    return combine(value.index(), std::visit([](const auto& a) { return hash_value(a); }, value));
  } else if constexpr (is_optional<T>::value) {
    return value ? combine(1, hash_value(*value)) : 0;
  } else if constexpr (PointerLike<T>) {
    return hash_value(*value);
  } else if constexpr (std::is_same_v<T, std::monostate>) {
    return 0;
  } else if constexpr (std::ranges::range<T> && Unordered<T>) {
    // Order-independent: equal hash containers hash alike.
    std::uint64_t sum = 0;
    for (const auto& e : value) sum += hash_value(e);
    return combine(value.size(), sum);
  } else if constexpr (std::ranges::range<T>) {
    using E = std::ranges::range_value_t<T>;
    if constexpr (std::ranges::contiguous_range<T> && std::has_unique_object_representations_v<E> &&
                  std::is_integral_v<E>) {
      return hash_bytes(std::ranges::data(value), std::ranges::size(value) * sizeof(E));
    } else {
      std::uint64_t h = 0x6c697374ULL;
      for (const auto& e : value) h = combine(h, hash_value(e));
      return h;
    }
  } else if constexpr (requires { std::tuple_size<T>::value; }) {
    return std::apply(
        [](const auto&... e) {
          std::uint64_t h = 0x7475706cULL;
          ((h = combine(h, hash_value(e))), ...);
          return h;
        },
        value);
  } else {
    static_assert(sizeof(T) == 0, "type has no hash");
  }
}

// The hash of a one-field record holding `member`: what a wrapper that takes
// over its own hash (to compile it once) returns, so its values stay those of
// the generic form.
template <typename M>
std::uint64_t hash_wrapper(const M& member) {
  return hash_detail::combine(hash_detail::kRecordSeed, hash_value(member));
}

// Hash functor for the standard hash containers.
struct Hash {
  template <typename T>
  std::size_t operator()(const T& value) const {
    return static_cast<std::size_t>(hash_value(value));
  }
};

}  // namespace npu
