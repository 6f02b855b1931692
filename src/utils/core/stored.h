#pragma once
// The compact binary stored form of records.
//
// A value is the concatenation of its parts in declaration order: fixed-width
// little-endian numbers, IEEE bit patterns for reals, one byte for bool, a u64
// count before every string, list, map and set, a one-byte tag before an
// optional, a u32 variant index before every enum value, and nothing for
// field names, alignment or framing. Fixed arrays, tuples and records carry
// no count. Pointers store the value they point to, inline.
//
// Writing runs a size pass first and allocates the output once, at its exact
// size. Maps and sets are written in ascending key order, so equal values give
// equal bytes. Reading never reserves more than 1 MiB before the elements
// arrive, checks a string's length against the input before allocating, and
// accepts (ignores) bytes left after the value.
//
// Values nest at most kMaxDepth levels deep on reading: every record, variant
// and pointer (`Box`, unique or shared) counts one level while its parts are
// read, a transparent record counting as its member and a type with its own
// stored form as one level. A recursive type always passes through one of
// them, so crafted input that nests deeper ends in the error "recursion limit
// exceeded" instead of exhausting the stack.
//
// A type takes over its own stored form by defining, next to it,
//   std::uint64_t npu_stored_size(const T& value);
//   void npu_stored_write(npu::stored::Writer& w, const T& value);
//   void npu_stored_read(npu::stored::Reader& r, T& value);

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "utils/core/checked.h"
#include "utils/core/error.h"
#include "utils/core/record.h"
#include "utils/core/traits.h"

static_assert(std::endian::native == std::endian::little,
              "the stored form assumes a little-endian host");

namespace npu::stored {

// A failed read; `decode` turns it into an `Error` value.
class DecodeError : public std::exception {
 public:
  explicit DecodeError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const noexcept { return message_; }

 private:
  std::string message_;
};

inline constexpr std::size_t kMaxReservation = 1 << 20;

// The deepest nesting the reader accepts (see the top of this file).
inline constexpr std::size_t kMaxDepth = 128;

// The most elements of no stored size one list, map or set may claim.
inline constexpr std::uint64_t kMaxEmptyElements = 1 << 20;

class Writer {
 public:
  Writer(std::uint8_t* data, std::size_t size) : pos_(data), end_(data + size) {}

  void bytes(const void* data, std::size_t n) {
    if (n > static_cast<std::size_t>(end_ - pos_)) [[unlikely]]
      panic("stored form: size pass and writer disagree");
    if (n != 0) std::memcpy(pos_, data, n);
    pos_ += n;
  }
  template <typename T>
  requires std::is_arithmetic_v<T>
  void scalar(T value) { bytes(&value, sizeof value); }
  void u32(std::uint32_t v) { scalar(v); }
  void u64(std::uint64_t v) { scalar(v); }
  std::size_t remaining() const { return static_cast<std::size_t>(end_ - pos_); }

 private:
  std::uint8_t* pos_;
  std::uint8_t* end_;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> input)
      : pos_(input.data()), end_(input.data() + input.size()) {}

  [[noreturn]] static void fail_eof();
  [[noreturn]] static void fail(std::string message);
  [[noreturn]] static void fail_depth();

  // Called after element `i` of `count` was read from where `before` bytes
  // remained. Elements that store as no bytes at all cost the input nothing,
  // so a count read from damaged input could make the reader loop and grow a
  // container for ever: more than kMaxEmptyElements of them end the read.
  void element_read(std::size_t before, std::uint64_t i, std::uint64_t count) {
    if (remaining() == before && count - i > kMaxEmptyElements) [[unlikely]]
      fail_empty_elements(count);
  }
  [[noreturn]] static void fail_empty_elements(std::uint64_t count);

  // Holds one level of nesting while a value's parts are read.
  class Level {
   public:
    explicit Level(Reader& r) : r_(r) {
      if (r.depth_ == kMaxDepth) [[unlikely]]
        fail_depth();
      ++r.depth_;
    }
    ~Level() { --r_.depth_; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

   private:
    Reader& r_;
  };

  void bytes(void* out, std::size_t n) {
    if (n > remaining()) [[unlikely]]
      fail_eof();
    if (n != 0) std::memcpy(out, pos_, n);
    pos_ += n;
  }
  // The next n bytes, without copying.
  std::span<const std::uint8_t> take(std::size_t n) {
    if (n > remaining()) [[unlikely]]
      fail_eof();
    std::span<const std::uint8_t> s(pos_, n);
    pos_ += n;
    return s;
  }
  template <typename T>
  requires std::is_arithmetic_v<T> T scalar() {
    T value;
    bytes(&value, sizeof value);
    return value;
  }
  std::uint32_t u32() { return scalar<std::uint32_t>(); }
  std::uint64_t u64() { return scalar<std::uint64_t>(); }
  std::size_t remaining() const { return static_cast<std::size_t>(end_ - pos_); }

  // Reads a u32 variant index and checks it against the number of variants.
  std::uint32_t variant_index(std::size_t count);
  bool boolean();
  std::string string();

 private:
  const std::uint8_t* pos_;
  const std::uint8_t* end_;
  std::size_t depth_ = 0;
};

namespace detail {

using namespace traits;

template <typename T>
concept HasHooks = requires(const T& cv, T& v, Writer& w, Reader& r) {
  { npu_stored_size(cv) } -> std::convertible_to<std::uint64_t>;
  npu_stored_write(w, cv);
  npu_stored_read(r, v);
};

template <typename T>
struct is_std_array : std::false_type {};
template <typename T, std::size_t N>
struct is_std_array<std::array<T, N>> : std::true_type {};
template <typename T>
concept ListLike = std::ranges::range<T> && !MapLike<T> && !SetLike<T> && !is_std_array<T>::value &&
                   requires(T & v) {
  v.clear();
  v.emplace_back();
};

// Arithmetic values whose stored bytes are their memory bytes.
template <typename T>
concept Plain = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

// Sequences of such values, stored as one block of bytes.
template <typename T>
concept PlainSequence = std::ranges::contiguous_range<T> && std::ranges::sized_range<T> &&
                        Plain<std::ranges::range_value_t<T>> && !MapLike<T> &&
                        !SetLike<T>;

}  // namespace detail

template <typename T>
std::uint64_t stored_size(const T& value);
template <typename T>
void write(Writer& w, const T& value);
template <typename T>
void read(Reader& r, T& value);

// The stored form of a record's fields. A large record may take over its
// stored form only to compile it once, in its own .cc: its hooks call these.
template <record::Record T>
std::uint64_t record_size(const T& value) {
  std::uint64_t n = 0;
  record::for_each_field(
      value, [&](std::string_view, const auto& f) { n = checked_add(n, stored_size(f)); });
  return n;
}
template <record::Record T>
void write_record(Writer& w, const T& value) {
  record::for_each_field(value, [&](std::string_view, const auto& f) { write(w, f); });
}
template <record::Record T>
void read_record(Reader& r, T& value) {
  record::for_each_field(value, [&](std::string_view, auto& f) { read(r, f); });
}

namespace detail {

// Entries of a container in ascending key order (hash containers are sorted
// by key, or by the keys' stored bytes where keys have no order).
template <typename C, typename KeyOf>
std::vector<const typename C::value_type*> sorted_entries(const C& c, KeyOf key_of) {
  std::vector<const typename C::value_type*> entries;
  entries.reserve(c.size());
  for (const auto& e : c) entries.push_back(&e);
  if constexpr (Unordered<C>) {
    using K = std::remove_cvref_t<decltype(key_of(*entries[0]))>;
    if constexpr (std::totally_ordered<K>) {
      std::sort(entries.begin(), entries.end(),
                [&](auto* a, auto* b) { return key_of(*a) < key_of(*b); });
    } else {
      std::vector<std::pair<std::vector<std::uint8_t>, const typename C::value_type*>> keyed;
      keyed.reserve(entries.size());
      for (auto* e : entries) {
        const auto& k = key_of(*e);
        std::vector<std::uint8_t> bytes(stored_size(k));
        Writer w(bytes.data(), bytes.size());
        write(w, k);
        keyed.emplace_back(std::move(bytes), e);
      }
      std::sort(keyed.begin(), keyed.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
      for (std::size_t i = 0; i < keyed.size(); ++i) entries[i] = keyed[i].second;
    }
  }
  return entries;
}

template <typename T>
std::size_t reservation(std::uint64_t count) {
  constexpr std::size_t max_elements = std::max<std::size_t>(1, kMaxReservation / sizeof(T));
  return static_cast<std::size_t>(std::min<std::uint64_t>(count, max_elements));
}

template <typename V, std::size_t... I>
void read_variant(Reader& r, V& value, std::size_t index, std::index_sequence<I...>) {
  using Fn = void (*)(Reader&, V&);
  static constexpr Fn readers[] = {+[](Reader& rd, V& v) {
    std::variant_alternative_t<I, V> alt{};
    read(rd, alt);
    v.template emplace<I>(std::move(alt));
  }...};
  readers[index](r, value);
}

}  // namespace detail

template <typename T>
std::uint64_t stored_size(const T& value) {
  using namespace detail;
  if constexpr (HasHooks<T>) {
    return npu_stored_size(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return 1;
  } else if constexpr (Plain<T>) {
    return sizeof(T);
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    return checked_add<std::uint64_t>(8, value.size());
  } else if constexpr (record::TransparentRecord<T>) {
    return stored_size(record::inner(value));
  } else if constexpr (record::Record<T>) {
    return record_size(value);
  } else if constexpr (record::UnitEnum<T>) {
    return 4;
  } else if constexpr (is_variant<T>::value) {
    return checked_add<std::uint64_t>(
        4, std::visit([](const auto& a) { return stored_size(a); }, value));
  } else if constexpr (is_optional<T>::value) {
    return value ? checked_add<std::uint64_t>(1, stored_size(*value)) : 1;
  } else if constexpr (PointerLike<T>) {
    return stored_size(*value);
  } else if constexpr (std::is_same_v<T, std::monostate>) {
    return 0;
  } else if constexpr (PlainSequence<T>) {
    std::uint64_t n =
        checked_mul<std::uint64_t>(std::ranges::size(value), sizeof(std::ranges::range_value_t<T>));
    return is_std_array<T>::value ? n : checked_add<std::uint64_t>(8, n);
  } else if constexpr (MapLike<T>) {
    std::uint64_t n = 8;
    for (const auto& [k, v] : value)
      n = checked_add(checked_add(n, stored_size(k)), stored_size(v));
    return n;
  } else if constexpr (std::ranges::range<T>) {
    std::uint64_t n = is_std_array<T>::value ? 0 : 8;
    for (const auto& e : value) n = checked_add(n, stored_size(e));
    return n;
  } else if constexpr (requires { std::tuple_size<T>::value; }) {
    return std::apply(
        [](const auto&... e) {
          std::uint64_t n = 0;
          ((n = checked_add(n, stored_size(e))), ...);
          return n;
        },
        value);
  } else {
    static_assert(sizeof(T) == 0, "type has no stored form");
  }
}

template <typename T>
void write(Writer& w, const T& value) {
  using namespace detail;
  if constexpr (HasHooks<T>) {
    npu_stored_write(w, value);
  } else if constexpr (std::is_same_v<T, bool>) {
    w.scalar<std::uint8_t>(value ? 1 : 0);
  } else if constexpr (Plain<T>) {
    w.scalar(value);
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    w.u64(value.size());
    w.bytes(value.data(), value.size());
  } else if constexpr (record::TransparentRecord<T>) {
    write(w, record::inner(value));
  } else if constexpr (record::Record<T>) {
    write_record(w, value);
  } else if constexpr (record::UnitEnum<T>) {
    w.u32(static_cast<std::uint32_t>(value));
  } else if constexpr (is_variant<T>::value) {
    w.u32(static_cast<std::uint32_t>(value.index()));
    std::visit([&](const auto& a) { write(w, a); }, value);
  } else if constexpr (is_optional<T>::value) {
    w.scalar<std::uint8_t>(value ? 1 : 0);
    if (value) write(w, *value);
  } else if constexpr (PointerLike<T>) {
    write(w, *value);
  } else if constexpr (std::is_same_v<T, std::monostate>) {
  } else if constexpr (PlainSequence<T>) {
    if constexpr (!is_std_array<T>::value) w.u64(std::ranges::size(value));
    w.bytes(std::ranges::data(value),
            std::ranges::size(value) * sizeof(std::ranges::range_value_t<T>));
  } else if constexpr (MapLike<T>) {
    w.u64(value.size());
    for (const auto* e : sorted_entries(
             value, [](const auto& kv) -> const auto& { return kv.first; })) {
      write(w, e->first);
      write(w, e->second);
    }
  } else if constexpr (SetLike<T>) {
    w.u64(value.size());
    for (const auto* e : sorted_entries(
             value, [](const auto& k) -> const auto& { return k; }))
      write(w, *e);
  } else if constexpr (std::ranges::range<T>) {
    if constexpr (!is_std_array<T>::value) w.u64(std::ranges::size(value));
    for (const auto& e : value) write(w, e);
  } else if constexpr (requires { std::tuple_size<T>::value; }) {
    std::apply([&](const auto&... e) { (write(w, e), ...); }, value);
  } else {
    static_assert(sizeof(T) == 0, "type has no stored form");
  }
}

template <typename T>
void read(Reader& r, T& value) {
  using namespace detail;
  if constexpr (HasHooks<T>) {
    Reader::Level level(r);
    npu_stored_read(r, value);
  } else if constexpr (std::is_same_v<T, bool>) {
    value = r.boolean();
  } else if constexpr (Plain<T>) {
    value = r.scalar<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    value = r.string();
  } else if constexpr (record::TransparentRecord<T>) {
    read(r, record::inner(value));
  } else if constexpr (record::Record<T>) {
    Reader::Level level(r);
    read_record(r, value);
  } else if constexpr (record::UnitEnum<T>) {
    value = static_cast<T>(r.variant_index(record::enum_count<T>));
  } else if constexpr (is_variant<T>::value) {
    Reader::Level level(r);
    std::size_t index = r.variant_index(std::variant_size_v<T>);
    read_variant(r, value, index, std::make_index_sequence<std::variant_size_v<T>>{});
  } else if constexpr (is_optional<T>::value) {
    std::uint8_t tag = r.scalar<std::uint8_t>();
    if (tag == 0) {
      value.reset();
    } else if (tag == 1) {
      typename T::value_type inner{};
      read(r, inner);
      value = std::move(inner);
    } else {
      Reader::fail("tag for enum is not valid, found " + std::to_string(tag));
    }
  } else if constexpr (PointerLike<T>) {
    Reader::Level level(r);
    using P = typename pointee<T>::type;
    if constexpr (std::is_same_v<T, Box<P>>) {
      read(r, *value);
    } else {
      auto p = std::make_unique<P>();
      read(r, *p);
      value = std::move(p);
    }
  } else if constexpr (std::is_same_v<T, std::monostate>) {
  } else if constexpr (is_std_array<T>::value) {
    if constexpr (Plain<typename T::value_type>) {
      r.bytes(value.data(), value.size() * sizeof(typename T::value_type));
    } else {
      for (auto& e : value) read(r, e);
    }
  } else if constexpr (MapLike<T>) {
    std::uint64_t count = r.u64();
    value.clear();
    if constexpr (requires { value.reserve(std::size_t{}); })
      value.reserve(reservation<typename T::value_type>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
      std::size_t before = r.remaining();
      typename T::key_type k{};
      typename T::mapped_type v{};
      read(r, k);
      read(r, v);
      value.insert_or_assign(std::move(k), std::move(v));
      r.element_read(before, i, count);
    }
  } else if constexpr (SetLike<T>) {
    std::uint64_t count = r.u64();
    value.clear();
    if constexpr (requires { value.reserve(std::size_t{}); })
      value.reserve(reservation<typename T::value_type>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
      std::size_t before = r.remaining();
      typename T::key_type k{};
      read(r, k);
      value.insert(std::move(k));
      r.element_read(before, i, count);
    }
  } else if constexpr (ListLike<T>) {
    using E = typename T::value_type;
    std::uint64_t count = r.u64();
    value.clear();
    if constexpr (Plain<E> && requires {
                    value.resize(std::size_t{});
                    value.data();
                  }) {
      // The bytes are all present or the read fails, so the exact size can
      // be taken at once without trusting the count beyond the input.
      if (count > r.remaining() / sizeof(E)) Reader::fail_eof();
      value.resize(static_cast<std::size_t>(count));
      r.bytes(value.data(), static_cast<std::size_t>(count) * sizeof(E));
    } else {
      if constexpr (requires { value.reserve(std::size_t{}); })
        value.reserve(reservation<E>(count));
      for (std::uint64_t i = 0; i < count; ++i) {
        std::size_t before = r.remaining();
        read(r, value.emplace_back());
        r.element_read(before, i, count);
      }
    }
  } else if constexpr (requires { std::tuple_size<T>::value; }) {
    std::apply([&](auto&... e) { (read(r, e), ...); }, value);
  } else {
    static_assert(sizeof(T) == 0, "type has no stored form");
  }
}

// The stored bytes of a value, in place of what `out` held. Its storage is
// reused when large enough, which spares a writer of many values the cost of
// fresh memory each time (for large values, mostly the page faults of it).
template <typename T>
void encode_into(const T& value, std::vector<std::uint8_t>& out) {
  out.resize(static_cast<std::size_t>(stored_size(value)));
  Writer w(out.data(), out.size());
  write(w, value);
}

// The stored bytes of a value.
template <typename T>
std::vector<std::uint8_t> encode(const T& value) {
  std::vector<std::uint8_t> out;
  encode_into(value, out);
  return out;
}

// Reads one value from the front of `input`; surplus bytes are ignored.
template <typename T>
Result<T> decode(std::span<const std::uint8_t> input) {
  Reader r(input);
  T value{};
  try {
    read(r, value);
  } catch (const DecodeError& e) {
    return fail(Error(e.message()));
  }
  return value;
}

}  // namespace npu::stored
