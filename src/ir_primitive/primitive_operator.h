#pragma once
// `PrimitiveOperator`: the kind of a primitive operator node of the dataflow
// graph, with its attributes; the node itself holds the input tensors and the
// output tensor. The kinds, their order (the stored variant index) and their
// attributes come from one table, primitive_kinds.def.
//
// Forms:
// - debug: `Add`, `Reduce { axes: [1], op_kind: Add }`;
// - display: the name of a kind without attributes, otherwise a text of the
//   kind's own ("Pad\n axis: 1 (left:(2) + right(3))", see primitive_operator.cc);
// - stored: the u32 variant index, then the attributes in table order; a
//   `ReduceOpKind` is its u32 index.
//
// Copying, hashing, printing and the stored form are compiled once, in
// primitive_operator.cc.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ir_common/shape/shape_fwd.h"
#include "ir_primitive/primitive_fwd.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu::stored {
class Writer;
class Reader;
}  // namespace npu::stored

namespace npu::prim {

// The operator of a primitive reduction. Debug and display text: the name.
enum class ReduceOpKind : std::uint32_t { Add, Sub, Mul, Div, Max, Min };
NPU_ENUM(ReduceOpKind, Add, Sub, Mul, Div, Max, Min)

// ---- the kind records -------------------------------------------------------

using U64 = std::uint64_t;
using I64 = std::int64_t;
using SizeList = std::vector<std::uint64_t>;
using I64List = std::vector<std::int64_t>;
using OptI64 = std::optional<std::int64_t>;

template <typename T>
inline constexpr bool is_primitive_kind = false;

#define NPU_PRIM_DECLARE_FIELD_(Type, name) Type name{};
#define NPU_PRIM_FIELD_DECL_(ctx, field) NPU_PRIM_DECLARE_FIELD_ field
#define NPU_PRIM_FIELD_NAME_(Type, name) name
#define NPU_PRIM_FIELD_LISTED_(Record, field) \
  NPU_RECORD_TABLE_FIELD(Record, NPU_PRIM_FIELD_NAME_ field)
#define NPU_PRIM_KIND(Name, ...)                               \
  struct Name {                                                \
    NPU_PP_FOR_EACH(NPU_PRIM_FIELD_DECL_, ~, __VA_ARGS__)      \
    NPU_RECORD_TABLE_BEGIN(Name)                               \
    NPU_PP_FOR_EACH(NPU_PRIM_FIELD_LISTED_, Name, __VA_ARGS__) \
    NPU_RECORD_TABLE_END(Name)                                 \
  };                                                           \
  template <>                                                  \
  inline constexpr bool is_primitive_kind<Name> = true;
#include "ir_primitive/primitive_kinds.def"
#undef NPU_PRIM_KIND
#undef NPU_PRIM_FIELD_LISTED_
#undef NPU_PRIM_FIELD_NAME_
#undef NPU_PRIM_FIELD_DECL_
#undef NPU_PRIM_DECLARE_FIELD_

template <typename T>
concept PrimitiveKindRecord = is_primitive_kind<T>;

// ---- the kind table ----------------------------------------------------------

struct PrimitiveKindInfo {
  std::string_view name;
  std::size_t attribute_count;
};

inline constexpr std::array kPrimitiveKinds{
#define NPU_PRIM_KIND(Name, ...) PrimitiveKindInfo{#Name, record::field_count<Name>},
#include "ir_primitive/primitive_kinds.def"
#undef NPU_PRIM_KIND
};
inline constexpr std::size_t kPrimitiveKindCount = kPrimitiveKinds.size();

namespace detail {
template <typename Sentinel, typename... Kinds>
struct PrimitiveVariantOf {
  using type = std::variant<Kinds...>;
};
}  // namespace detail

// The variant over the kind records, in table order.
using PrimitiveKind = typename detail::PrimitiveVariantOf<void
#define NPU_PRIM_KIND(Name, ...) , Name
#include "ir_primitive/primitive_kinds.def"
#undef NPU_PRIM_KIND
                                                          >::type;

// ---- PrimitiveOperator -------------------------------------------------------

class PrimitiveOperator {
 public:
  PrimitiveKind kind;
  NPU_TRANSPARENT(PrimitiveOperator, kind)

  // Noop.
  PrimitiveOperator();
  template <PrimitiveKindRecord K>
  PrimitiveOperator(K k)  // NOLINT: implicit
      : kind(std::in_place_type<K>, std::move(k)) {}

  PrimitiveOperator(const PrimitiveOperator& other);
  PrimitiveOperator(PrimitiveOperator&& other) noexcept;
  PrimitiveOperator& operator=(const PrimitiveOperator& other);
  PrimitiveOperator& operator=(PrimitiveOperator&& other) noexcept;
  ~PrimitiveOperator();

  // The stored variant index, the position of the kind in primitive_kinds.def.
  std::size_t kind_index() const { return kind.index(); }
  const PrimitiveKindInfo& kind_info() const { return kPrimitiveKinds[kind.index()]; }
  std::string_view name() const { return kind_info().name; }

  template <PrimitiveKindRecord K>
  bool is() const {
    return std::holds_alternative<K>(kind);
  }
  template <PrimitiveKindRecord K>
  const K* get_if() const {
    return std::get_if<K>(&kind);
  }
  template <PrimitiveKindRecord K>
  K* get_if() {
    return std::get_if<K>(&kind);
  }

  // The shape of the output from the shapes of the inputs, in input order.
  // The one error is "axis out of range" for a Reduce axis that is not below
  // the rank; every other bad argument (a missing input, an axis beyond a
  // rank or beyond 255 where a dimension is looked up, an overflow, a zero
  // step, a window longer than its dimension, an unresolvable -1 or a size
  // below -1 in Reshape, a permutation of the wrong length) stops.
  Result<UnlabeledShape> output_shape(std::span<const UnlabeledShape* const> inputs) const;

  friend void npu_debug(std::string& out, const PrimitiveOperator& op) {
    write_debug_text(out, op);
  }
  friend void npu_display(std::string& out, const PrimitiveOperator& op) {
    write_display_text(out, op);
  }
  friend std::uint64_t npu_hash(const PrimitiveOperator& op) { return hash(op); }
  friend std::uint64_t npu_stored_size(const PrimitiveOperator& op) { return stored_size(op); }
  friend void npu_stored_write(stored::Writer& w, const PrimitiveOperator& op) { write(w, op); }
  friend void npu_stored_read(stored::Reader& r, PrimitiveOperator& op) { read(r, op); }

 private:
  static void write_debug_text(std::string& out, const PrimitiveOperator& op);
  static void write_display_text(std::string& out, const PrimitiveOperator& op);
  static std::uint64_t hash(const PrimitiveOperator& op);
  static std::uint64_t stored_size(const PrimitiveOperator& op);
  static void write(stored::Writer& w, const PrimitiveOperator& op);
  static void read(stored::Reader& r, PrimitiveOperator& op);
};

}  // namespace npu::prim
