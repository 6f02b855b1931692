#pragma once
// The shape kinds: the thirteen records a `TensorShape` may hold.
//
// The kinds are listed once, in shape_kinds.def; the variant `ShapeKind`, the
// kind names, the stored index, the coercions and kind tests of
// `TensorShape`, the per-kind properties (`ShapeKindInfo`) and the groups of
// kinds used in dispatch all derive from that list.
//
// Dispatch over the kinds is exhaustive: `visit_shape_kind` (and
// `TensorShape::visit`) call an overload set with the kind's record, and
// every kind of the table must find an overload, so a new line in the table
// fails to compile until every operation handles the new kind. An overload
// set names the kinds one by one, lists them with `ShapeKindIn<...>`, or
// takes a group defined by a column (`AxisMapKind`, `ThreeListKind`,
// `NonOriginalKind`, ...). A catch-all `auto` overload would defeat the
// check; `AnyShapeKind auto` is kept for what the record facility does alike
// for every kind (display and debug text).
//
// Each overload is compiled once per kind it covers, so overloads for many
// kinds stay thin: they return a small fact or call a shared function, and
// the work common to those kinds runs once, outside the visit.
//
//   shape.visit([](const LoweredActivationShape& k) { ... },
//               [](const ThreeListKind auto& k) { ... },
//               [](const ShapeKindIn<LabeledShape, UnlabeledShape> auto& k) { ... }, ...);

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>

#include "ir_common/axis/axis.h"
#include "ir_common/shape/buffer_shape.h"
#include "ir_common/shape/buffer_strided_shape.h"
#include "ir_common/shape/labeled_shape.h"
#include "ir_common/shape/lowered_activation.h"
#include "ir_common/shape/lowered_bias.h"
#include "ir_common/shape/lowered_filter.h"
#include "ir_common/shape/projection_shape.h"
#include "ir_common/shape/strided_shape.h"
#include "ir_common/shape/tagged_shape.h"
#include "utils/core/record.h"
#include "utils/core/traits.h"

namespace npu {

// How a kind's record holds its axes (the `axes` column).
enum class ShapeAxes : std::uint8_t {
  AxisMap,       // an AxisSizeMap `axis_size_map`: axes by letter, in order
  Sizes,         // plain sizes
  DynamicSizes,  // the sizes, or only the rank, of a shape known at run time
  ThreeLists,    // partitioning, in-slice and tail axes, and a tail alignment
  AxisList,      // one list of tagged axes
  NoAxes,        // a scalar
};

// The constants of one kind, from the table.
struct ShapeKindInfo {
  std::string_view name;  // "LabeledShape"
  std::string_view stem;  // "labeled": is_labeled, as_labeled, ...
  std::string_view noun;  // "a labeled shape"
  bool as;
  bool as_mut;
  bool into;
  bool needs_tensor_alignment;
  bool slice_layout;
  bool original;
  ShapeAxes axes;
};

inline constexpr std::array kShapeKinds = {
#define NPU_SHAPE_KIND(R, stem, noun, as, mut, into, aligned, sliced, original, axes) \
  ShapeKindInfo{#R,        #stem,        noun,        as != 0,       mut != 0,        \
                into != 0, aligned != 0, sliced != 0, original != 0, ShapeAxes::axes},
#include "ir_common/shape/shape_kinds.def"
#undef NPU_SHAPE_KIND
};
inline constexpr std::size_t kShapeKindCount = kShapeKinds.size();

namespace shape_detail {
template <typename Skip, typename... T>
struct VariantOf {
  using type = std::variant<T...>;
};
}  // namespace shape_detail

// The kinds in their stored order (the variant index is the stored number).
using ShapeKind = typename shape_detail::VariantOf<void
#define NPU_SHAPE_KIND(R, ...) , R
#include "ir_common/shape/shape_kinds.def"
#undef NPU_SHAPE_KIND
                                                   >::type;

// Any kind record (const or not).
template <typename K>
concept AnyShapeKind = traits::VariantAlternative<ShapeKind, std::remove_cvref_t<K>>;

// The variant index (stored number) of a kind record, and its table line.
template <AnyShapeKind K>
inline constexpr std::size_t shape_kind_index =
    traits::variant_index<ShapeKind, std::remove_cvref_t<K>>;
template <AnyShapeKind K>
inline constexpr const ShapeKindInfo& shape_kind_info = kShapeKinds[shape_kind_index<K>];

// The table line of a variant index; the index of a valueless variant
// (std::variant_npos) throws std::bad_variant_access, as std::visit does.
inline const ShapeKindInfo& shape_kind_info_at(std::size_t index) {
  if (index >= kShapeKindCount) throw std::bad_variant_access();
  return kShapeKinds[index];
}

// ---- groups of kinds -------------------------------------------------------------------------

// One of the listed kinds.
template <typename K, typename... Kinds>
concept ShapeKindIn = AnyShapeKind<K> &&(std::is_same_v<std::remove_cvref_t<K>, Kinds> || ...);

// By the `axes` column.
template <typename K>
concept AxisMapKind = AnyShapeKind<K> &&(shape_kind_info<K>.axes == ShapeAxes::AxisMap);
template <typename K>
concept NoAxisMapKind = AnyShapeKind<K> &&(shape_kind_info<K>.axes != ShapeAxes::AxisMap);
template <typename K>
concept ThreeListKind = AnyShapeKind<K> &&(shape_kind_info<K>.axes == ShapeAxes::ThreeLists);
template <typename K>
concept AxisListKind = AnyShapeKind<K> &&(shape_kind_info<K>.axes == ShapeAxes::AxisList);

// By the `original` column: the kinds that are not logical shapes.
template <typename K>
concept NonOriginalKind = AnyShapeKind<K> &&(!shape_kind_info<K>.original);

// ---- exhaustive dispatch -----------------------------------------------------------------------

namespace shape_detail {
template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

template <typename V, typename K>
using Alternative = std::conditional_t<std::is_const_v<V>, const K, K>;
}  // namespace shape_detail

// Calls `f` with the record held by `kind` (a ShapeKind, const or not); `f`
// must accept every kind of the table. The result type is that of the call
// with the first kind; the other calls convert to it. A valueless variant
// throws std::bad_variant_access.
template <typename V, typename F>
requires std::is_same_v<std::remove_const_t<V>, ShapeKind>
auto visit_shape_kind(V& kind, F&& f) -> std::invoke_result_t<
    F&, shape_detail::Alternative<V, std::variant_alternative_t<0, ShapeKind>>&> {
  switch (kind.index()) {
#define NPU_SHAPE_KIND(R, ...) \
  case shape_kind_index<R>:    \
    return f(*std::get_if<R>(&kind));
#include "ir_common/shape/shape_kinds.def"
#undef NPU_SHAPE_KIND
    default:
      break;
  }
  throw std::bad_variant_access();
}

// ---- the table and the records agree ---------------------------------------------------------

namespace shape_detail {
template <typename K>
consteval bool kind_agrees() {
  constexpr const ShapeKindInfo& info = shape_kind_info<K>;
  static_assert(K::npu_record_name == info.name, "the kind's name is its record's name");
  static_assert(!(info.as || info.as_mut || info.into) || !info.noun.empty(),
                "a kind with a coercion has the noun of its coercion error");
  if constexpr (info.axes == ShapeAxes::AxisMap) {
    static_assert(std::is_same_v<decltype(K::axis_size_map), AxisSizeMap>,
                  "an AxisMap kind holds `AxisSizeMap axis_size_map`");
  }
  if constexpr (info.axes == ShapeAxes::ThreeLists) {
    static_assert(
        requires(K k) {
          k.partitioning_shape;
          k.in_slice_shape;
          k.tail_shape;
          k.tail_shape_alignment;
        },
        "a ThreeLists kind holds partitioning, in-slice and tail axes and a tail alignment");
  }
  return true;
}
}  // namespace shape_detail

#define NPU_SHAPE_KIND(R, ...) static_assert(shape_detail::kind_agrees<R>());
#include "ir_common/shape/shape_kinds.def"
#undef NPU_SHAPE_KIND

}  // namespace npu
