#include "ir/operator/operator_option.h"

// Kinds hold operators (a sub-graph holds a list of them): copying and
// comparing those kinds needs the complete operator record.
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "ir/operator/operator.h"
#include "utils/core/box.h"
#include "utils/core/checked.h"
#include "utils/core/error.h"
#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir {

// ---- the table agrees with the records -------------------------------------------------------

static_assert(op_detail::position_in<op::HaloExchange>(op_detail::Kinds{}) + 1 ==
              kOperatorKindCount);
#define NPU_OPERATOR_KIND(index, Kind, fields, layout)                           \
  static_assert(record::field_count<op::Kind> == (fields),                       \
                "operator_kinds.def: " #Kind " has " #fields " fields");         \
  static_assert(op::Kind::npu_record_name == std::string_view(#Kind),            \
                "operator_kinds.def: the record of " #Kind " carries its name"); \
  static_assert(operator_kind_of<op::Kind> == OperatorKind::Kind);
#include "ir/operator/operator_kinds.def"
#undef NPU_OPERATOR_KIND

// ---- equality and hashing with reals compared by value -----------------------------------------

namespace {

using traits::is_optional;
using traits::is_variant;

template <typename... T>
std::tuple<T...> kind_tuple(op_detail::KindList<T...>);

template <typename T>
struct is_box : std::false_type {};
template <typename T>
struct is_box<Box<T>> : std::true_type {};

template <typename T>
struct is_sequence : std::false_type {};
template <typename T, typename A>
struct is_sequence<std::vector<T, A>> : std::true_type {};
template <typename T, std::size_t N>
struct is_sequence<std::array<T, N>> : std::true_type {};

template <typename T>
struct is_product : std::false_type {};
template <typename A, typename B>
struct is_product<std::pair<A, B>> : std::true_type {};
template <typename... T>
struct is_product<std::tuple<T...>> : std::true_type {};

// A type with its own hash keeps its own equality (an option nested in a
// kind, a shape with its own rules).
template <typename T>
concept Opaque = hash_detail::HasHashHook<T>;

template <typename T>
bool same(const T& a, const T& b);

template <typename V, std::size_t... I>
bool same_alternative(const V& a, const V& b, std::index_sequence<I...>) {
  using Fn = bool (*)(const V&, const V&);
  static constexpr Fn compare[] = {
      +[](const V& x, const V& y) { return same(*std::get_if<I>(&x), *std::get_if<I>(&y)); }...};
  return compare[a.index()](a, b);
}

template <typename T>
bool same(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return a == b || (std::isnan(a) && std::isnan(b));
  } else if constexpr (Opaque<T>) {
    return a == b;
  } else if constexpr (record::Record<T>) {
    return std::apply([&](const auto&... f) { return (same(a.*(f.ptr), b.*(f.ptr)) && ...); },
                      record::fields_of<T>);
  } else if constexpr (is_variant<T>::value) {
    if (a.index() != b.index()) return false;
    if (a.valueless_by_exception()) return true;
    return same_alternative(a, b, std::make_index_sequence<std::variant_size_v<T>>{});
  } else if constexpr (is_optional<T>::value) {
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
  } else if constexpr (is_box<T>::value) {
    return same(*a, *b);
  } else if constexpr (is_sequence<T>::value) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same(a[i], b[i])) return false;
    return true;
  } else if constexpr (is_product<T>::value) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return (same(std::get<I>(a), std::get<I>(b)) && ...);
    }
    (std::make_index_sequence<std::tuple_size_v<T>>{});
  } else {
    return a == b;
  }
}

template <typename T>
std::uint64_t hash_of(const T& v) {
  using hash_detail::combine;
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(v)) return hash_value(std::numeric_limits<T>::quiet_NaN());
    return hash_value(v == 0 ? T(0) : v);
  } else if constexpr (Opaque<T>) {
    return hash_value(v);
  } else if constexpr (record::Record<T>) {
    std::uint64_t h = 0x7265636f7264ULL;
    record::for_each_field(v, [&](std::string_view, const auto& f) { h = combine(h, hash_of(f)); });
    return h;
  } else if constexpr (is_variant<T>::value) {
    if (v.valueless_by_exception()) return 0;
    return combine(v.index(), std::visit([](const auto& a) { return hash_of(a); }, v));
  } else if constexpr (is_optional<T>::value) {
    return v ? combine(1, hash_of(*v)) : 0;
  } else if constexpr (is_box<T>::value) {
    return hash_of(*v);
  } else if constexpr (is_sequence<T>::value) {
    std::uint64_t h = 0x6c697374ULL;
    for (const auto& e : v) h = combine(h, hash_of(e));
    return h;
  } else if constexpr (is_product<T>::value) {
    return std::apply(
        [](const auto&... e) {
          std::uint64_t h = 0x7475706cULL;
          ((h = combine(h, hash_of(e))), ...);
          return h;
        },
        v);
  } else {
    return hash_value(v);
  }
}

template <typename K>
K into_inner(OperatorOption&& option, std::string_view inner_name) {
  if (K* kind = option.get_if<K>()) return std::move(*kind);
  panic("cannot converted to {}.", inner_name);
}

// Reads the fields of the kind at stored position I into an option.
template <std::size_t I>
void read_kind(stored::Reader& r, OperatorOption& o) {
  std::tuple_element_t<I, decltype(kind_tuple(op_detail::Kinds{}))> kind{};
  stored::read(r, kind);
  o = OperatorOption(std::move(kind));
}

template <std::size_t... I>
void read_kind_at(stored::Reader& r, OperatorOption& o, std::size_t index,
                  std::index_sequence<I...>) {
  using Fn = void (*)(stored::Reader&, OperatorOption&);
  static constexpr Fn readers[] = {&read_kind<I>...};
  readers[index](r, o);
}

}  // namespace

// ---- the members over all kinds --------------------------------------------------------------

OperatorOption::OperatorOption() = default;
OperatorOption::OperatorOption(const OperatorOption& other) = default;
OperatorOption::OperatorOption(OperatorOption&& other) noexcept = default;
OperatorOption& OperatorOption::operator=(const OperatorOption& other) = default;
OperatorOption& OperatorOption::operator=(OperatorOption&& other) noexcept = default;
OperatorOption::~OperatorOption() = default;

OperatorKind OperatorOption::kind() const {
  std::size_t slot = std::visit([](const auto& group) { return group.index(); }, value);
  return static_cast<OperatorKind>(value.index() * op_detail::kGroupSize + slot);
}

bool operator==(const OperatorOption& a, const OperatorOption& b) {
  return same(a.value, b.value);
}

std::uint64_t npu_hash(const OperatorOption& o) {
  return hash_detail::combine(static_cast<std::uint64_t>(o.kind()),
                              o.visit([](const auto& kind) { return hash_of(kind); }));
}

void npu_debug(std::string& out, const OperatorOption& o) {
  o.visit([&](const auto& kind) { write_debug(out, kind); });
}

// The stored form is the kind's position in the table as a u32, then the
// kind's fields.
std::uint64_t npu_stored_size(const OperatorOption& o) {
  return checked_add<std::uint64_t>(
      4, o.visit([](const auto& kind) { return stored::stored_size(kind); }));
}

void npu_stored_write(stored::Writer& w, const OperatorOption& o) {
  w.u32(static_cast<std::uint32_t>(o.kind()));
  o.visit([&](const auto& kind) { stored::write(w, kind); });
}

void npu_stored_read(stored::Reader& r, OperatorOption& o) {
  std::size_t index = r.variant_index(kOperatorKindCount);
  read_kind_at(r, o, index, std::make_index_sequence<kOperatorKindCount>{});
}

// ---- conversions into one kind ---------------------------------------------------------------

#define NPU_INTO_INNER(method, Kind)                                               \
  OperatorOption##Kind##Inner OperatorOption::method()&& {                         \
    return into_inner<op::Kind>(std::move(*this), "OperatorOption" #Kind "Inner"); \
  }
NPU_INTO_INNER(into_conv2d_inner, Conv2d)
NPU_INTO_INNER(into_concatenation_inner, Concatenation)
NPU_INTO_INNER(into_slice_inner, Slice)
NPU_INTO_INNER(into_transpose_inner, Transpose)
NPU_INTO_INNER(into_pad_inner, Pad)
NPU_INTO_INNER(into_low_level_transpose_inner, LowLevelTranspose)
NPU_INTO_INNER(into_low_level_slice_inner, LowLevelSlice)
NPU_INTO_INNER(into_permute_inner, Permute)
NPU_INTO_INNER(into_resize_inner, Resize)
NPU_INTO_INNER(into_permute_channel_inner, PermuteChannel)
#undef NPU_INTO_INNER

}  // namespace npu::ir
