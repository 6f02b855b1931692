#pragma once
// Seeded random values of any stored type, and the checks built on them: the
// round trip of the stored form and the robustness of its readers against
// damaged input. For tests.
//
// `Arbitrary` walks a type the way the stored form does (records field by
// field, variants by a random alternative, lists, maps, sets, optionals,
// boxes, fixed arrays and tuples), so every record of the tree gets values
// without code of its own. A type whose stored form is its own (it defines
// the `npu_stored_*` hooks and is not a record) says how to make one by
// defining, next to it or in its module's testing header,
//   void npu_arbitrary(npu::testing::Arbitrary& a, T& value);
// which also takes over for records whose fields must agree with each other.
//
// Values stay small: lists hold up to three elements, texts up to eight
// letters, and below `max_depth` nested levels lists are empty and optionals
// absent, so recursive records end. Reals are finite, so values compare equal
// to themselves.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "utils/core/box.h"
#include "utils/core/record.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"
#include "utils/core/traits.h"

namespace npu::testing {

class Arbitrary;

namespace arbitrary_detail {
template <typename T>
concept HasHook = requires(Arbitrary& a, T& v) {
  npu_arbitrary(a, v);
};
}  // namespace arbitrary_detail

class Arbitrary {
 public:
  explicit Arbitrary(std::uint64_t seed, int max_depth = 4) : rng_(seed), max_depth_(max_depth) {}

  std::mt19937_64& rng() { return rng_; }
  // A number in [0, n); n > 0.
  std::uint64_t below(std::uint64_t n) { return rng_() % n; }
  bool coin() { return (rng_() & 1) != 0; }
  // Whether the walk is deep enough that lists stay empty and optionals absent.
  bool deep() const { return depth_ >= max_depth_; }

  template <typename T>
  T make() {
    T value{};
    fill(value);
    return value;
  }

  template <typename T>
  void fill(T& value) {
    using namespace stored::detail;
    if constexpr (arbitrary_detail::HasHook<T>) {
      Nest nest(*this);
      npu_arbitrary(*this, value);
    } else if constexpr (std::is_same_v<T, bool>) {
      value = coin();
    } else if constexpr (std::is_integral_v<T>) {
      // Small numbers half of the time, so sizes and indices look real; the
      // whole range otherwise, so every byte of the stored form is exercised.
      value = coin() ? static_cast<T>(below(10)) : static_cast<T>(rng_());
    } else if constexpr (std::is_floating_point_v<T>) {
      value = static_cast<T>(std::uniform_real_distribution<double>(-1e6, 1e6)(rng_));
      if (coin()) value = static_cast<T>(static_cast<std::int64_t>(value) % 100);
    } else if constexpr (std::is_same_v<T, std::string>) {
      value.clear();
      for (std::uint64_t n = below(9); n > 0; --n) value += static_cast<char>('a' + below(26));
    } else if constexpr (record::TransparentRecord<T>) {
      fill(record::inner(value));
    } else if constexpr (record::Record<T>) {
      Nest nest(*this);
      record::for_each_field(value, [&](std::string_view, auto& f) { fill(f); });
    } else if constexpr (record::UnitEnum<T>) {
      value = static_cast<T>(below(record::enum_count<T>));
    } else if constexpr (is_variant<T>::value) {
      Nest nest(*this);
      fill_variant(value, below(std::variant_size_v<T>),
                   std::make_index_sequence<std::variant_size_v<T>>{});
    } else if constexpr (is_optional<T>::value) {
      if (deep() || coin()) {
        value.reset();
      } else {
        value.emplace();
        fill(*value);
      }
    } else if constexpr (std::is_same_v<T, Box<typename pointee<T>::type>>) {
      Nest nest(*this);
      fill(*value);
    } else if constexpr (PointerLike<T>) {
      Nest nest(*this);
      value = T(new typename pointee<T>::type{});
      fill(*value);
    } else if constexpr (std::is_same_v<T, std::monostate>) {
    } else if constexpr (is_std_array<T>::value) {
      for (auto& e : value) fill(e);
    } else if constexpr (MapLike<T>) {
      value.clear();
      for (std::uint64_t n = deep() ? 0 : below(4); n > 0; --n) {
        typename T::key_type k{};
        typename T::mapped_type v{};
        fill(k);
        fill(v);
        value.insert_or_assign(std::move(k), std::move(v));
      }
    } else if constexpr (SetLike<T>) {
      value.clear();
      for (std::uint64_t n = deep() ? 0 : below(4); n > 0; --n) {
        typename T::key_type k{};
        fill(k);
        value.insert(std::move(k));
      }
    } else if constexpr (ListLike<T>) {
      value.clear();
      for (std::uint64_t n = deep() ? 0 : below(4); n > 0; --n) fill(value.emplace_back());
    } else if constexpr (requires { std::tuple_size<T>::value; }) {
      std::apply([&](auto&... e) { (fill(e), ...); }, value);
    } else {
      static_assert(sizeof(T) == 0,
                    "no arbitrary values for this type: give it an npu_arbitrary hook");
    }
  }

 private:
  struct Nest {
    explicit Nest(Arbitrary& a) : a_(a) { ++a_.depth_; }
    ~Nest() { --a_.depth_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;
    Arbitrary& a_;
  };

  template <typename V, std::size_t... I>
  void fill_variant(V& value, std::size_t index, std::index_sequence<I...>) {
    ((I == index ? (fill(value.template emplace<I>()), true) : false) || ...);
  }

  std::mt19937_64 rng_;
  int max_depth_;
  int depth_ = 0;
};

// Checks the stored form of `count` arbitrary values of T: each writes, its
// size pass equals the written length, it reads back equal, and the value read
// writes the same bytes again.
template <typename T>
::testing::AssertionResult round_trips(Arbitrary& a, int count = 20) {
  for (int i = 0; i < count; ++i) {
    T value = a.make<T>();
    std::vector<std::uint8_t> bytes = stored::encode(value);
    if (stored::stored_size(value) != bytes.size())
      return ::testing::AssertionFailure()
             << "size pass " << stored::stored_size(value) << " != " << bytes.size()
             << " bytes written for " << to_debug(value);
    auto back = stored::decode<T>(bytes);
    if (!back)
      return ::testing::AssertionFailure()
             << "reading back failed: " << back.error().display() << "\nvalue: " << to_debug(value);
    if (!(*back == value))
      return ::testing::AssertionFailure()
             << "read back a different value\nwritten: " << to_debug(value)
             << "\nread:    " << to_debug(*back);
    if (stored::encode(*back) != bytes)
      return ::testing::AssertionFailure()
             << "the value read back writes other bytes: " << to_debug(value);
  }
  return ::testing::AssertionSuccess();
}

// Feeds the reader of T `count` damaged copies of the stored forms of
// arbitrary values: bytes flipped, the input cut short, pieces of two inputs
// spliced, random bytes put in. Each read must end in a value or an error
// value; a crash, a panic or a hang is a fault of the reader. Returns how many
// of the damaged inputs were read as values.
template <typename T>
std::size_t read_damaged(Arbitrary& a, int count) {
  std::vector<std::vector<std::uint8_t>> samples;
  for (int i = 0; i < 16; ++i) samples.push_back(stored::encode(a.make<T>()));
  std::size_t values = 0;
  std::vector<std::uint8_t> input;
  for (int i = 0; i < count; ++i) {
    const auto& base = samples[a.below(samples.size())];
    input = base;
    switch (a.below(4)) {
      case 0:  // flip a few bytes
        for (std::uint64_t n = 1 + a.below(4); n > 0 && !input.empty(); --n)
          input[a.below(input.size())] ^= static_cast<std::uint8_t>(1 + a.below(255));
        break;
      case 1:  // cut short
        input.resize(input.empty() ? 0 : a.below(input.size()));
        break;
      case 2: {  // the front of one input with the back of another
        const auto& other = samples[a.below(samples.size())];
        std::size_t cut = input.empty() ? 0 : a.below(input.size() + 1);
        std::size_t from = other.empty() ? 0 : a.below(other.size() + 1);
        input.resize(cut);
        input.insert(input.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
        break;
      }
      default: {  // random bytes put in somewhere
        std::size_t at = a.below(input.size() + 1);
        std::vector<std::uint8_t> junk(1 + a.below(12));
        for (auto& b : junk) b = static_cast<std::uint8_t>(a.rng()());
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), junk.begin(), junk.end());
        break;
      }
    }
    if (stored::decode<T>(std::span<const std::uint8_t>(input))) ++values;
  }
  return values;
}

}  // namespace npu::testing
