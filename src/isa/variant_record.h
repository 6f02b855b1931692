#pragma once
// Records of the instruction set that wrap a variant of many alternatives
// (`BaseInstruction`, `TensorConfig`). Copying, moving, destroying and
// comparing such a variant, and its debug text, hash and stored form, each
// expand into one dispatch over every alternative; they are compiled once, in
// the record's .cc, instead of in every file that uses the record.
//
// Inside the class, after the member `Variant value` and its NPU_TRANSPARENT:
//   NPU_ISA_VARIANT_RECORD(BaseInstruction)
// and in the record's .cc:
//   NPU_ISA_VARIANT_RECORD_DEFINE(BaseInstruction)
//
// The alternatives are classes nested in the record, so the record is one of
// their associated classes: its hidden friends take part in argument-dependent
// lookup for them too. The equality of the variant is such a friend (an exact
// match, so it is chosen over the standard library's template). The hooks of
// the record facility are friends bound to the record type exactly: an
// alternative, which converts to the record implicitly, must not find them,
// or its own text, hash and stored form would go through the record's.

#include <concepts>
#include <cstdint>
#include <string>
#include <variant>

namespace npu::stored {
class Writer;
class Reader;
}  // namespace npu::stored

namespace npu::isa::detail {

// std::variant<T...> of a list read from a table, which starts with a comma:
// VariantOf<void, A, B>::type.
template <typename... T>
struct VariantOf;
template <typename... T>
struct VariantOf<void, T...> {
  using type = std::variant<T...>;
};

}  // namespace npu::isa::detail

// clang-format off
#define NPU_ISA_VARIANT_RECORD(Type)                                                         \
  Type(const Type& other);                                                                   \
  Type(Type&& other) noexcept;                                                               \
  Type& operator=(const Type& other);                                                        \
  Type& operator=(Type&& other) noexcept;                                                    \
  ~Type();                                                                                   \
                                                                                             \
  friend bool operator==(const Variant& a, const Variant& b);                                \
                                                                                             \
  static void npu_debug_out_of_line(std::string& out, const Type& v);                        \
  static std::uint64_t npu_hash_out_of_line(const Type& v);                                  \
  static std::uint64_t npu_stored_size_out_of_line(const Type& v);                           \
  static void npu_stored_write_out_of_line(::npu::stored::Writer& w, const Type& v);         \
  static void npu_stored_read_out_of_line(::npu::stored::Reader& r, Type& v);                \
                                                                                             \
  template <std::same_as<Type> T>                                                            \
  friend void npu_debug(std::string& out, const T& v) {                                      \
    npu_debug_out_of_line(out, v);                                                           \
  }                                                                                          \
  template <std::same_as<Type> T>                                                            \
  friend std::uint64_t npu_hash(const T& v) {                                                \
    return npu_hash_out_of_line(v);                                                          \
  }                                                                                          \
  template <std::same_as<Type> T>                                                            \
  friend std::uint64_t npu_stored_size(const T& v) {                                         \
    return npu_stored_size_out_of_line(v);                                                   \
  }                                                                                          \
  template <std::same_as<Type> T>                                                            \
  friend void npu_stored_write(::npu::stored::Writer& w, const T& v) {                       \
    npu_stored_write_out_of_line(w, v);                                                      \
  }                                                                                          \
  template <std::same_as<Type> T>                                                            \
  friend void npu_stored_read(::npu::stored::Reader& r, T& v) {                              \
    npu_stored_read_out_of_line(r, v);                                                       \
  }

// Needs <memory>, utils/core/hash.h, text.h and stored.h. Assignment replaces the
// variant by construction, so the variant's own assignments (another dispatch
// each) are not compiled at all.
#define NPU_ISA_VARIANT_RECORD_DEFINE(Type)                                                  \
  static_assert(std::is_nothrow_move_constructible_v<Type::Variant>);                       \
  Type::Type(const Type& other) = default;                                                   \
  Type::Type(Type&& other) noexcept = default;                                               \
  Type& Type::operator=(const Type& other) {                                                 \
    if (this != &other) *this = Type(other);                                                 \
    return *this;                                                                            \
  }                                                                                          \
  Type& Type::operator=(Type&& other) noexcept {                                             \
    if (this != &other) {                                                                    \
      std::destroy_at(&value);                                                               \
      std::construct_at(&value, std::move(other.value));                                     \
    }                                                                                        \
    return *this;                                                                            \
  }                                                                                          \
  Type::~Type() = default;                                                                   \
  bool operator==(const Type::Variant& a, const Type::Variant& b) {                          \
    return std::operator==(a, b);                                                            \
  }                                                                                          \
  void Type::npu_debug_out_of_line(std::string& out, const Type& v) {                        \
    ::npu::write_debug(out, v.value);                                                        \
  }                                                                                          \
  std::uint64_t Type::npu_hash_out_of_line(const Type& v) {                                  \
    return ::npu::hash_value(v.value);                                                       \
  }                                                                                          \
  std::uint64_t Type::npu_stored_size_out_of_line(const Type& v) {                           \
    return ::npu::stored::stored_size(v.value);                                              \
  }                                                                                          \
  void Type::npu_stored_write_out_of_line(::npu::stored::Writer& w, const Type& v) {         \
    ::npu::stored::write(w, v.value);                                                        \
  }                                                                                          \
  void Type::npu_stored_read_out_of_line(::npu::stored::Reader& r, Type& v) {                \
    ::npu::stored::read(r, v.value);                                                         \
  }
// clang-format on
