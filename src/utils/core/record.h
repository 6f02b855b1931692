#pragma once
// The record facility: one field list per record drives equality, hashing,
// the debug text and the stored binary form (see text.h, hash.h, stored.h).
//
//   struct QuantizationParameter {
//     double min = 0;
//     double max = 0;
//     NPU_RECORD(QuantizationParameter, min, max)
//   };
//   // debug text: QuantizationParameter { min: 0.0, max: 1.0 }
//
//   struct TensorIndex {
//     uint64_t value = 0;
//     NPU_TUPLE(TensorIndex, value)
//   };
//   // debug text: TensorIndex(3); stored form: the u64 alone
//
// Every data member is listed, in declaration order: the order is the stored
// format. Enums with data are `std::variant`s over one record per variant (the
// variant index is the declaration order); a record that only wraps such a
// variant to give it methods is declared with NPU_TRANSPARENT and behaves as
// its member in every form. Unit-only enums are `enum class`es named once with
// NPU_ENUM after their declaration.

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

// ---- preprocessor iteration -------------------------------------------------

#define NPU_PP_PARENS ()
#define NPU_PP_EXPAND(...) \
  NPU_PP_EXPAND4(NPU_PP_EXPAND4(NPU_PP_EXPAND4(NPU_PP_EXPAND4(__VA_ARGS__))))
#define NPU_PP_EXPAND4(...) \
  NPU_PP_EXPAND3(NPU_PP_EXPAND3(NPU_PP_EXPAND3(NPU_PP_EXPAND3(__VA_ARGS__))))
#define NPU_PP_EXPAND3(...) \
  NPU_PP_EXPAND2(NPU_PP_EXPAND2(NPU_PP_EXPAND2(NPU_PP_EXPAND2(__VA_ARGS__))))
#define NPU_PP_EXPAND2(...) \
  NPU_PP_EXPAND1(NPU_PP_EXPAND1(NPU_PP_EXPAND1(NPU_PP_EXPAND1(__VA_ARGS__))))
#define NPU_PP_EXPAND1(...) __VA_ARGS__
// Applies m(ctx, x) to every further argument (up to 256 of them).
#define NPU_PP_FOR_EACH(m, ctx, ...) \
  __VA_OPT__(NPU_PP_EXPAND(NPU_PP_FOR_EACH_HELPER(m, ctx, __VA_ARGS__)))
#define NPU_PP_FOR_EACH_HELPER(m, ctx, a, ...) \
  m(ctx, a) __VA_OPT__(NPU_PP_FOR_EACH_AGAIN NPU_PP_PARENS(m, ctx, __VA_ARGS__))
#define NPU_PP_FOR_EACH_AGAIN() NPU_PP_FOR_EACH_HELPER

namespace npu::record {

enum class Kind { Named, Tuple, Transparent };

template <typename Class, typename Member>
struct Field {
  std::string_view name;
  Member Class::*ptr;
};

template <typename... F>
constexpr std::tuple<F...> field_tuple(int, F... fields) {
  return std::tuple<F...>{fields...};
}

template <typename T>
concept Record = requires {
  {T::npu_record_fields()};
  { T::npu_record_name } -> std::convertible_to<std::string_view>;
};

template <typename T>
concept TransparentRecord = Record<T> &&(T::npu_record_kind == Kind::Transparent);

template <Record T>
constexpr std::size_t field_count = std::tuple_size_v<decltype(T::npu_record_fields())>;

// Calls f(name, member) for every field of a record, in declaration order.
template <Record T, typename F>
constexpr void for_each_field(T& value, F&& f) {
  std::apply([&](const auto&... field) { (f(field.name, value.*(field.ptr)), ...); },
             T::npu_record_fields());
}
template <Record T, typename F>
constexpr void for_each_field(const T& value, F&& f) {
  std::apply([&](const auto&... field) { (f(field.name, value.*(field.ptr)), ...); },
             T::npu_record_fields());
}

// The one member of a transparent record.
template <TransparentRecord T>
constexpr decltype(auto) inner(T& value) {
  return value.*(std::get<0>(T::npu_record_fields()).ptr);
}
template <TransparentRecord T>
constexpr decltype(auto) inner(const T& value) {
  return value.*(std::get<0>(T::npu_record_fields()).ptr);
}

// ---- unit-only enums ------------------------------------------------------

template <typename E, std::size_t N>
struct EnumTable {
  std::array<std::string_view, N> names;
  std::array<E, N> values;
};

constexpr std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

template <typename E, std::size_t N>
constexpr EnumTable<E, N> make_enum_table(std::string_view names, std::array<E, N> values) {
  EnumTable<E, N> table{{}, values};
  for (std::size_t i = 0; i < N; ++i) {
    auto comma = names.find(',');
    table.names[i] = trim(names.substr(0, comma));
    names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
    if (static_cast<std::size_t>(values[i]) != i) throw "enum values must be 0, 1, 2, ... in order";
  }
  return table;
}

template <typename E>
concept UnitEnum = std::is_enum_v<E> && requires {
  npu_enum_table(static_cast<const E*>(nullptr));
};

template <UnitEnum E>
constexpr auto enum_table = npu_enum_table(static_cast<const E*>(nullptr));

template <UnitEnum E>
constexpr std::size_t enum_count = enum_table<E>.names.size();

template <UnitEnum E>
constexpr std::string_view enum_name(E value) {
  return enum_table<E>.names[static_cast<std::size_t>(value)];
}

}  // namespace npu::record

#define NPU_RECORD_FIELD_(Type, name)                  \
  , ::npu::record::Field<Type, decltype(Type::name)> { \
#name, &Type::name                                 \
  }

#define NPU_RECORD_IMPL_(Type, name, kind, ...)                                                 \
  static constexpr std::string_view npu_record_name = name;                                     \
  static constexpr ::npu::record::Kind npu_record_kind = kind;                                  \
  static constexpr auto npu_record_fields() {                                                   \
    return ::npu::record::field_tuple(0 NPU_PP_FOR_EACH(NPU_RECORD_FIELD_, Type, __VA_ARGS__)); \
  }                                                                                             \
  friend bool operator==(const Type&, const Type&) = default;

// A record with named fields: `Name { a: 1, b: [2, 3] }`; no fields: `Name`.
#define NPU_RECORD(Type, ...) NPU_RECORD_IMPL_(Type, #Type, ::npu::record::Kind::Named, __VA_ARGS__)
// A record with positional fields: `Name(1, 2)`; a one-field wrapper `TensorIndex(3)`.
#define NPU_TUPLE(Type, ...) NPU_RECORD_IMPL_(Type, #Type, ::npu::record::Kind::Tuple, __VA_ARGS__)
// The same, for a type whose text name differs from its C++ name (an enum
// variant `None` declared as `struct NoTag`): NPU_RECORD_NAMED(NoTag, "None").
#define NPU_RECORD_NAMED(Type, name, ...) \
  NPU_RECORD_IMPL_(Type, name, ::npu::record::Kind::Named, __VA_ARGS__)
#define NPU_TUPLE_NAMED(Type, name, ...) \
  NPU_RECORD_IMPL_(Type, name, ::npu::record::Kind::Tuple, __VA_ARGS__)
// A record that stands for its single member in every form.
#define NPU_TRANSPARENT(Type, member) \
  NPU_RECORD_IMPL_(Type, #Type, ::npu::record::Kind::Transparent, member)

// Names the enumerators of a unit-only `enum class` whose values are 0, 1, 2...
// Used at namespace scope after the enum's declaration.
#define NPU_ENUM(Type, ...)                                                             \
  [[maybe_unused]] constexpr auto npu_enum_table(const Type*) {                         \
    using enum Type;                                                                    \
    return ::npu::record::make_enum_table<Type>(#__VA_ARGS__, std::array{__VA_ARGS__}); \
  }
