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
// format. A member named after a C++ keyword takes a trailing underscore
// (`operator_`), which its text name leaves out ("operator"). The build
// checks that the list is complete (see "the field list accounts for the
// whole object" below). Enums with data are `std::variant`s
// over one record per variant (the variant index is the declaration order); a
// record that only wraps such a variant to give it methods is declared with
// NPU_TRANSPARENT and behaves as its member in every form. Unit-only enums are
// `enum class`es named once with NPU_ENUM after their declaration.

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

// ---- preprocessor iteration -------------------------------------------------

// Applies m(ctx, x) to every further argument (up to 64 of them). The count of
// arguments picks a chain of fixed-arity steps, so what m emits is scanned
// once; a self-rescanning recursion would rescan it hundreds of times, in
// almost every header.
#define NPU_PP_FOR_EACH(m, ctx, ...) \
  __VA_OPT__(NPU_PP_CAT(NPU_PP_FE_, NPU_PP_COUNT(__VA_ARGS__))(m, ctx, __VA_ARGS__))
#define NPU_PP_CAT(a, b) NPU_PP_CAT_(a, b)
#define NPU_PP_CAT_(a, b) a##b
// The number of arguments, 1 to 64.
#define NPU_PP_COUNT(...)                                                                        \
  NPU_PP_COUNT_(__VA_ARGS__, 64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, \
                47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28,  \
                27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, \
                6, 5, 4, 3, 2, 1)
#define NPU_PP_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, \
                      _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32,  \
                      _33, _34, _35, _36, _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47,  \
                      _48, _49, _50, _51, _52, _53, _54, _55, _56, _57, _58, _59, _60, _61, _62,  \
                      _63, _64, n, ...)                                                           \
  n
#define NPU_PP_FE_1(m, c, a) m(c, a)
#define NPU_PP_FE_2(m, c, a, ...) m(c, a) NPU_PP_FE_1(m, c, __VA_ARGS__)
#define NPU_PP_FE_3(m, c, a, ...) m(c, a) NPU_PP_FE_2(m, c, __VA_ARGS__)
#define NPU_PP_FE_4(m, c, a, ...) m(c, a) NPU_PP_FE_3(m, c, __VA_ARGS__)
#define NPU_PP_FE_5(m, c, a, ...) m(c, a) NPU_PP_FE_4(m, c, __VA_ARGS__)
#define NPU_PP_FE_6(m, c, a, ...) m(c, a) NPU_PP_FE_5(m, c, __VA_ARGS__)
#define NPU_PP_FE_7(m, c, a, ...) m(c, a) NPU_PP_FE_6(m, c, __VA_ARGS__)
#define NPU_PP_FE_8(m, c, a, ...) m(c, a) NPU_PP_FE_7(m, c, __VA_ARGS__)
#define NPU_PP_FE_9(m, c, a, ...) m(c, a) NPU_PP_FE_8(m, c, __VA_ARGS__)
#define NPU_PP_FE_10(m, c, a, ...) m(c, a) NPU_PP_FE_9(m, c, __VA_ARGS__)
#define NPU_PP_FE_11(m, c, a, ...) m(c, a) NPU_PP_FE_10(m, c, __VA_ARGS__)
#define NPU_PP_FE_12(m, c, a, ...) m(c, a) NPU_PP_FE_11(m, c, __VA_ARGS__)
#define NPU_PP_FE_13(m, c, a, ...) m(c, a) NPU_PP_FE_12(m, c, __VA_ARGS__)
#define NPU_PP_FE_14(m, c, a, ...) m(c, a) NPU_PP_FE_13(m, c, __VA_ARGS__)
#define NPU_PP_FE_15(m, c, a, ...) m(c, a) NPU_PP_FE_14(m, c, __VA_ARGS__)
#define NPU_PP_FE_16(m, c, a, ...) m(c, a) NPU_PP_FE_15(m, c, __VA_ARGS__)
#define NPU_PP_FE_17(m, c, a, ...) m(c, a) NPU_PP_FE_16(m, c, __VA_ARGS__)
#define NPU_PP_FE_18(m, c, a, ...) m(c, a) NPU_PP_FE_17(m, c, __VA_ARGS__)
#define NPU_PP_FE_19(m, c, a, ...) m(c, a) NPU_PP_FE_18(m, c, __VA_ARGS__)
#define NPU_PP_FE_20(m, c, a, ...) m(c, a) NPU_PP_FE_19(m, c, __VA_ARGS__)
#define NPU_PP_FE_21(m, c, a, ...) m(c, a) NPU_PP_FE_20(m, c, __VA_ARGS__)
#define NPU_PP_FE_22(m, c, a, ...) m(c, a) NPU_PP_FE_21(m, c, __VA_ARGS__)
#define NPU_PP_FE_23(m, c, a, ...) m(c, a) NPU_PP_FE_22(m, c, __VA_ARGS__)
#define NPU_PP_FE_24(m, c, a, ...) m(c, a) NPU_PP_FE_23(m, c, __VA_ARGS__)
#define NPU_PP_FE_25(m, c, a, ...) m(c, a) NPU_PP_FE_24(m, c, __VA_ARGS__)
#define NPU_PP_FE_26(m, c, a, ...) m(c, a) NPU_PP_FE_25(m, c, __VA_ARGS__)
#define NPU_PP_FE_27(m, c, a, ...) m(c, a) NPU_PP_FE_26(m, c, __VA_ARGS__)
#define NPU_PP_FE_28(m, c, a, ...) m(c, a) NPU_PP_FE_27(m, c, __VA_ARGS__)
#define NPU_PP_FE_29(m, c, a, ...) m(c, a) NPU_PP_FE_28(m, c, __VA_ARGS__)
#define NPU_PP_FE_30(m, c, a, ...) m(c, a) NPU_PP_FE_29(m, c, __VA_ARGS__)
#define NPU_PP_FE_31(m, c, a, ...) m(c, a) NPU_PP_FE_30(m, c, __VA_ARGS__)
#define NPU_PP_FE_32(m, c, a, ...) m(c, a) NPU_PP_FE_31(m, c, __VA_ARGS__)
#define NPU_PP_FE_33(m, c, a, ...) m(c, a) NPU_PP_FE_32(m, c, __VA_ARGS__)
#define NPU_PP_FE_34(m, c, a, ...) m(c, a) NPU_PP_FE_33(m, c, __VA_ARGS__)
#define NPU_PP_FE_35(m, c, a, ...) m(c, a) NPU_PP_FE_34(m, c, __VA_ARGS__)
#define NPU_PP_FE_36(m, c, a, ...) m(c, a) NPU_PP_FE_35(m, c, __VA_ARGS__)
#define NPU_PP_FE_37(m, c, a, ...) m(c, a) NPU_PP_FE_36(m, c, __VA_ARGS__)
#define NPU_PP_FE_38(m, c, a, ...) m(c, a) NPU_PP_FE_37(m, c, __VA_ARGS__)
#define NPU_PP_FE_39(m, c, a, ...) m(c, a) NPU_PP_FE_38(m, c, __VA_ARGS__)
#define NPU_PP_FE_40(m, c, a, ...) m(c, a) NPU_PP_FE_39(m, c, __VA_ARGS__)
#define NPU_PP_FE_41(m, c, a, ...) m(c, a) NPU_PP_FE_40(m, c, __VA_ARGS__)
#define NPU_PP_FE_42(m, c, a, ...) m(c, a) NPU_PP_FE_41(m, c, __VA_ARGS__)
#define NPU_PP_FE_43(m, c, a, ...) m(c, a) NPU_PP_FE_42(m, c, __VA_ARGS__)
#define NPU_PP_FE_44(m, c, a, ...) m(c, a) NPU_PP_FE_43(m, c, __VA_ARGS__)
#define NPU_PP_FE_45(m, c, a, ...) m(c, a) NPU_PP_FE_44(m, c, __VA_ARGS__)
#define NPU_PP_FE_46(m, c, a, ...) m(c, a) NPU_PP_FE_45(m, c, __VA_ARGS__)
#define NPU_PP_FE_47(m, c, a, ...) m(c, a) NPU_PP_FE_46(m, c, __VA_ARGS__)
#define NPU_PP_FE_48(m, c, a, ...) m(c, a) NPU_PP_FE_47(m, c, __VA_ARGS__)
#define NPU_PP_FE_49(m, c, a, ...) m(c, a) NPU_PP_FE_48(m, c, __VA_ARGS__)
#define NPU_PP_FE_50(m, c, a, ...) m(c, a) NPU_PP_FE_49(m, c, __VA_ARGS__)
#define NPU_PP_FE_51(m, c, a, ...) m(c, a) NPU_PP_FE_50(m, c, __VA_ARGS__)
#define NPU_PP_FE_52(m, c, a, ...) m(c, a) NPU_PP_FE_51(m, c, __VA_ARGS__)
#define NPU_PP_FE_53(m, c, a, ...) m(c, a) NPU_PP_FE_52(m, c, __VA_ARGS__)
#define NPU_PP_FE_54(m, c, a, ...) m(c, a) NPU_PP_FE_53(m, c, __VA_ARGS__)
#define NPU_PP_FE_55(m, c, a, ...) m(c, a) NPU_PP_FE_54(m, c, __VA_ARGS__)
#define NPU_PP_FE_56(m, c, a, ...) m(c, a) NPU_PP_FE_55(m, c, __VA_ARGS__)
#define NPU_PP_FE_57(m, c, a, ...) m(c, a) NPU_PP_FE_56(m, c, __VA_ARGS__)
#define NPU_PP_FE_58(m, c, a, ...) m(c, a) NPU_PP_FE_57(m, c, __VA_ARGS__)
#define NPU_PP_FE_59(m, c, a, ...) m(c, a) NPU_PP_FE_58(m, c, __VA_ARGS__)
#define NPU_PP_FE_60(m, c, a, ...) m(c, a) NPU_PP_FE_59(m, c, __VA_ARGS__)
#define NPU_PP_FE_61(m, c, a, ...) m(c, a) NPU_PP_FE_60(m, c, __VA_ARGS__)
#define NPU_PP_FE_62(m, c, a, ...) m(c, a) NPU_PP_FE_61(m, c, __VA_ARGS__)
#define NPU_PP_FE_63(m, c, a, ...) m(c, a) NPU_PP_FE_62(m, c, __VA_ARGS__)
#define NPU_PP_FE_64(m, c, a, ...) m(c, a) NPU_PP_FE_63(m, c, __VA_ARGS__)

namespace npu::record {

enum class Kind { Named, Tuple, Transparent };

template <typename Class, typename Member>
struct Field {
  std::string_view name;
  Member Class::*ptr;
};

template <typename T>
concept Record = requires {
  {T::npu_record_fields()};
  { T::npu_record_name } -> std::convertible_to<std::string_view>;
};

template <typename T>
concept TransparentRecord = Record<T> &&(T::npu_record_kind == Kind::Transparent);

// The fields of a record, as one constant: walks refer to it instead of
// building the tuple again at every call.
template <Record T>
inline constexpr auto fields_of = T::npu_record_fields();

template <Record T>
constexpr std::size_t field_count = std::tuple_size_v<decltype(T::npu_record_fields())>;

// Calls f(name, member) for every field of a record, in declaration order.
template <Record T, typename F>
constexpr void for_each_field(T& value, F&& f) {
  std::apply([&](const auto&... field) { (f(field.name, value.*(field.ptr)), ...); }, fields_of<T>);
}
template <Record T, typename F>
constexpr void for_each_field(const T& value, F&& f) {
  std::apply([&](const auto&... field) { (f(field.name, value.*(field.ptr)), ...); }, fields_of<T>);
}

// The one member of a transparent record.
template <TransparentRecord T>
constexpr decltype(auto) inner(T& value) {
  return value.*(std::get<0>(fields_of<T>).ptr);
}
template <TransparentRecord T>
constexpr decltype(auto) inner(const T& value) {
  return value.*(std::get<0>(fields_of<T>).ptr);
}

// The text name of a field: its member name, less one trailing underscore, so
// that a field named after a C++ keyword (`operator_`) reads as the word.
constexpr std::string_view field_text(std::string_view member) {
  if (member.size() > 1 && member.back() == '_') member.remove_suffix(1);
  return member;
}

// ---- the field list accounts for the whole object --------------------------
//
// Every record checks where it is declared that its field list names every
// data member, in declaration order: a member left out would still take part
// in equality (which is defaulted) but silently not in the hash, the debug
// text or the stored form. A record that fails stops the build with "the field
// list of <Type> must name every data member, in declaration order". The check
// costs one loop over the listed fields per record, and two brace-initialisation
// probes per aggregate:
//
// - The listed fields follow each other in memory: the first begins at offset
//   0 and each further one where the one before it ends, after the padding
//   its alignment asks for.
// - The last one ends where the object ends, up to the object's alignment; an
//   empty list means an empty class.
// - An aggregate can be brace-initialised from exactly the listed fields'
//   types, and not with one initialiser more: this catches a member that the
//   layout alone would not, one hiding in alignment padding (a bool between an
//   i8 and an i32, or an i8 after an i32 that follows an f64).
//
// A record with constructors gets the first two checks only. Templates are
// checked for each instantiation whose field list is used. The probe moves
// each member from a value of its own type, so an aggregate record holds
// movable members (std::array, not a built-in array).

struct Slot {
  std::size_t offset;
  std::size_t size;
  std::size_t align;
};

constexpr std::size_t align_up(std::size_t n, std::size_t align) {
  return (n + align - 1) / align * align;
}

// Whether members at `slots`, in order, fill an object of `size` bytes and
// alignment `align` with nothing between them but alignment padding.
constexpr bool slots_fill(const Slot* slots, std::size_t count, std::size_t size,
                          std::size_t align) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (slots[i].offset != align_up(end, slots[i].align)) return false;
    end = slots[i].offset + slots[i].size;
  }
  return align_up(end, align) == size;
}

template <typename T, typename... M>
constexpr bool initialisable_from = requires(M&&... m) {
  T{static_cast<M&&>(m)...};
};
template <typename T, typename... M>
constexpr bool initialisable_from_more = requires(M&&... m) {
  T{static_cast<M&&>(m)..., {}};
};

// A listed field and the offset where its member begins.
template <typename T, typename M>
struct ListedField {
  Field<T, M> field;
  std::size_t offset;
};

// The field list of a record, and whether it accounts for the whole object.
template <typename T, typename... M>
struct FieldList {
  std::tuple<Field<T, M>...> fields;
  bool complete;
};

template <typename T, typename... M>
consteval FieldList<T, M...> field_list(int, ListedField<T, M>... listed) {
  bool complete = std::is_empty_v<T>;
  if constexpr (sizeof...(M) != 0) {
    const Slot slots[] = {Slot{listed.offset, sizeof(M), alignof(M)}...};
    complete = slots_fill(slots, sizeof...(M), sizeof(T), alignof(T));
  }
  if constexpr (std::is_aggregate_v<T>)
    complete = complete && initialisable_from<T, M...> && !initialisable_from_more<T, M...>;
  return {{listed.field...}, complete};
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

// clang-format off
#define NPU_RECORD_FIELD_(Type, name)                                                             \
  , ::npu::record::ListedField<Type, decltype(Type::name)>{                                       \
        {::npu::record::field_text(#name), &Type::name}, __builtin_offsetof(Type, name)}

// The function body is a complete-class context, so the check sees the
// finished layout. In a record that is not standard-layout (members of mixed
// access, or members of such types) offsetof still gives the offsets the
// compiler laid out, which is all the check needs; the warning that it is only
// conditionally supported is silenced here alone.
#define NPU_RECORD_BEGIN_(Type, name, kind)                                                       \
  static constexpr std::string_view npu_record_name = name;                                       \
  static constexpr ::npu::record::Kind npu_record_kind = kind;                                    \
  static constexpr auto npu_record_fields() {                                                     \
    _Pragma("GCC diagnostic push")                                                                \
    _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")                                      \
    constexpr auto list = ::npu::record::field_list<Type>(0
#define NPU_RECORD_END_(Type)                                                                     \
    );                                                                                            \
    _Pragma("GCC diagnostic pop")                                                                 \
    static_assert(list.complete, "the field list of " #Type                                       \
                                 " must name every data member, in declaration order");           \
    return list.fields;                                                                           \
  }                                                                                               \
  friend bool operator==(const Type&, const Type&) = default;

#define NPU_RECORD_IMPL_(Type, name, kind, ...)                                                   \
  NPU_RECORD_BEGIN_(Type, name, kind)                                                             \
  NPU_PP_FOR_EACH(NPU_RECORD_FIELD_, Type, __VA_ARGS__)                                           \
  NPU_RECORD_END_(Type)
// clang-format on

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

// A record with named fields whose members come from a table read through an
// X-macro (a `#include` cannot stand inside a macro's arguments):
//
//   NPU_RECORD_TABLE_BEGIN(Config)
//   #define NPU_CONFIG_FIELD(name, ...) NPU_RECORD_TABLE_FIELD(Config, name)
//   #include "config/config_fields.def"
//   #undef NPU_CONFIG_FIELD
//   NPU_RECORD_TABLE_END(Config)
//
// The same as NPU_RECORD over those fields, with the same check.
#define NPU_RECORD_TABLE_BEGIN(Type) NPU_RECORD_BEGIN_(Type, #Type, ::npu::record::Kind::Named)
#define NPU_RECORD_TABLE_FIELD(Type, name) NPU_RECORD_FIELD_(Type, name)
#define NPU_RECORD_TABLE_END(Type) NPU_RECORD_END_(Type)

// Names the enumerators of a unit-only `enum class` whose values are 0, 1, 2...
// Used at namespace scope after the enum's declaration.
#define NPU_ENUM(Type, ...)                                                             \
  [[maybe_unused]] constexpr auto npu_enum_table(const Type*) {                         \
    using enum Type;                                                                    \
    return ::npu::record::make_enum_table<Type>(#__VA_ARGS__, std::array{__VA_ARGS__}); \
  }
