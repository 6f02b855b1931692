#pragma once
// `OperatorOption`: the kind of an operator with its fields, one of the 145
// kind records of operator_kinds.def (`npu::ir::op::Conv2d`, ...). The
// position of a kind in the table is its kind number (`kind()`) and the u32
// its stored form begins with; the kind's fields follow in declaration order.
//
// Everything that walks all 145 kinds (copies, moves, destruction, equality,
// hashing, debug text, the stored form) is compiled once, in
// operator_option.cc; headers that only name the record include
// operator_fwd.h.
//
// Equality compares the kind and then the fields in order, with one rule of
// its own for reals: two reals are equal when both are NaN or when they are
// numerically equal (so 0.0 equals -0.0), wherever they sit inside the kind
// (fields, records, variants, optionals, lists, boxes). The hash agrees with
// it. A kind record compared on its own keeps the plain IEEE comparison.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "ir/operator/kinds_0_48.h"
#include "ir/operator/kinds_49_144.h"
#include "ir/operator/operator_fwd.h"
#include "ir/operator/operator_kinds.h"
#include "utils/core/record.h"

namespace npu::stored {
class Writer;
class Reader;
}  // namespace npu::stored

namespace npu::ir {

// The kinds are held in groups of 16 by stored position (a variant of
// variants): a flat variant of 145 alternatives makes the compiler generate
// code and names quadratic in the number of kinds for every copy, move and
// visit. The grouping is internal: the kind, its stored index and every
// query below are the flat position of operator_kinds.def.
namespace op_detail {

template <typename... T>
struct KindList {};
template <typename Skip, typename... T>
struct KindsOf {
  using type = KindList<T...>;
};

// The kind records in stored order.
using Kinds = typename KindsOf<void
#define NPU_OPERATOR_KIND(index, Kind, ...) , op::Kind
#include "ir/operator/operator_kinds.def"
#undef NPU_OPERATOR_KIND
                               >::type;

inline constexpr std::size_t kGroupSize = 16;

template <typename K, typename... T>
constexpr std::size_t position_in(KindList<T...>) {
  constexpr bool match[] = {std::is_same_v<K, T>...};
  for (std::size_t i = 0; i < sizeof...(T); ++i)
    if (match[i]) return i;
  return sizeof...(T);
}

template <typename K>
inline constexpr bool is_kind = position_in<K>(Kinds{}) < kOperatorKindCount;

// The variant of the kinds at positions [first, first + count).
template <std::size_t first, typename L, typename I>
struct GroupOf;
template <std::size_t first, typename... T, std::size_t... I>
struct GroupOf<first, KindList<T...>, std::index_sequence<I...>> {
  using type = std::variant<std::tuple_element_t<first + I, std::tuple<T...>>...>;
};

template <typename L, typename G>
struct GroupsOf;
template <typename... T, std::size_t... G>
struct GroupsOf<KindList<T...>, std::index_sequence<G...>> {
  static constexpr std::size_t count(std::size_t g) {
    return std::min(kGroupSize, sizeof...(T) - g * kGroupSize);
  }
  using type = std::variant<typename GroupOf<G * kGroupSize, KindList<T...>,
                                             std::make_index_sequence<count(G)>>::type...>;
};

}  // namespace op_detail

// The kinds, grouped: group g holds the kinds at stored positions 16 g to 16 g + 15.
using OperatorKindGroups = typename op_detail::GroupsOf<
    op_detail::Kinds, std::make_index_sequence<(kOperatorKindCount + op_detail::kGroupSize - 1) /
                                               op_detail::kGroupSize>>::type;

// Any kind record (const or not).
template <typename K>
concept OperatorKindRecord = op_detail::is_kind<std::remove_cvref_t<K>>;

// The kind of a kind record.
template <OperatorKindRecord K>
inline constexpr OperatorKind operator_kind_of =
    static_cast<OperatorKind>(op_detail::position_in<std::remove_cvref_t<K>>(op_detail::Kinds{}));

// The records that the conversions below give: each has the fields of its
// kind, in the same order.
using OperatorOptionConv2dInner = op::Conv2d;
using OperatorOptionConcatenationInner = op::Concatenation;
using OperatorOptionSliceInner = op::Slice;
using OperatorOptionTransposeInner = op::Transpose;
using OperatorOptionPadInner = op::Pad;
using OperatorOptionLowLevelTransposeInner = op::LowLevelTranspose;
using OperatorOptionLowLevelSliceInner = op::LowLevelSlice;
using OperatorOptionPermuteInner = op::Permute;
using OperatorOptionResizeInner = op::Resize;
using OperatorOptionPermuteChannelInner = op::PermuteChannel;

class OperatorOption {
 public:
  OperatorKindGroups value;

  // A record that stands for its variant in every form (as NPU_TRANSPARENT
  // declares one), written out so that its equality can be the one above and
  // be compiled out of line. The hooks below give the stored form, hash and
  // debug text of the flat kind.
  static constexpr std::string_view npu_record_name = "OperatorOption";
  static constexpr record::Kind npu_record_kind = record::Kind::Transparent;
  static constexpr auto npu_record_fields() {
    return std::tuple{
        record::Field<OperatorOption, OperatorKindGroups>{"value", &OperatorOption::value}};
  }

  // An AveragePool2d with every field zero.
  OperatorOption();
  template <OperatorKindRecord K>
  OperatorOption(K&& kind)  // NOLINT: implicit on purpose
      : value(std::in_place_index<group_of<K>>, std::in_place_index<slot_of<K>>,
              std::forward<K>(kind)) {}

  OperatorOption(const OperatorOption& other);
  OperatorOption(OperatorOption&& other) noexcept;
  OperatorOption& operator=(const OperatorOption& other);
  OperatorOption& operator=(OperatorOption&& other) noexcept;
  ~OperatorOption();

  OperatorKind kind() const;
  std::string_view kind_name() const { return ir::kind_name(kind()); }

  template <OperatorKindRecord K>
  bool is() const {
    return get_if<K>() != nullptr;
  }
  template <OperatorKindRecord K>
  const K* get_if() const {
    const auto* group = std::get_if<group_of<K>>(&value);
    return group ? std::get_if<slot_of<K>>(group) : nullptr;
  }
  template <OperatorKindRecord K>
  K* get_if() {
    auto* group = std::get_if<group_of<K>>(&value);
    return group ? std::get_if<slot_of<K>>(group) : nullptr;
  }
  // Calls `f` with the kind record; every call must return the same type.
  template <typename F>
  decltype(auto) visit(F&& f) const {
    return std::visit([&](const auto& group) -> decltype(auto) { return std::visit(f, group); },
                      value);
  }
  template <typename F>
  decltype(auto) visit(F&& f) {
    return std::visit([&](auto& group) -> decltype(auto) { return std::visit(f, group); }, value);
  }

  // The kind record of an option of that kind. On any other kind, including
  // one with the same fields, the conversion stops with "cannot converted to
  // OperatorOption<Kind>Inner.".
  OperatorOptionConv2dInner into_conv2d_inner() &&;
  OperatorOptionConcatenationInner into_concatenation_inner() &&;
  OperatorOptionSliceInner into_slice_inner() &&;
  OperatorOptionTransposeInner into_transpose_inner() &&;
  OperatorOptionPadInner into_pad_inner() &&;
  OperatorOptionLowLevelTransposeInner into_low_level_transpose_inner() &&;
  OperatorOptionLowLevelSliceInner into_low_level_slice_inner() &&;
  OperatorOptionPermuteInner into_permute_inner() &&;
  OperatorOptionResizeInner into_resize_inner() &&;
  OperatorOptionPermuteChannelInner into_permute_channel_inner() &&;

  friend bool operator==(const OperatorOption& a, const OperatorOption& b);

 private:
  template <typename K>
  static constexpr std::size_t group_of =
      static_cast<std::size_t>(operator_kind_of<K>) / op_detail::kGroupSize;
  template <typename K>
  static constexpr std::size_t slot_of =
      static_cast<std::size_t>(operator_kind_of<K>) % op_detail::kGroupSize;

 public:
  // Hooks of the record facility, hidden so that a kind record is never
  // taken through its conversion to an option.
  friend std::uint64_t npu_hash(const OperatorOption& o);
  friend void npu_debug(std::string& out, const OperatorOption& o);
  friend std::uint64_t npu_stored_size(const OperatorOption& o);
  friend void npu_stored_write(stored::Writer& w, const OperatorOption& o);
  friend void npu_stored_read(stored::Reader& r, OperatorOption& o);
};

}  // namespace npu::ir
