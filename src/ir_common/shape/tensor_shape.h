#pragma once
// The shape of a tensor: exactly one of the thirteen shape kinds of
// shape_kinds.def. Every operation over all kinds is one exhaustive dispatch
// over the variant (`visit`), deferring to the kind's own rule.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ir_common/axis/axis.h"
#include "ir_common/axis/axis_tag.h"
#include "ir_common/shape/array_layout.h"
#include "ir_common/shape/shape_kinds.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

class TensorShape;
void write_shape_display(std::string& out, const TensorShape& s);
void write_shape_debug(std::string& out, const TensorShape& s);

class TensorShape {
 public:
  ShapeKind kind;
  NPU_TRANSPARENT(TensorShape, kind)

  // The default shape: an empty labeled shape.
  TensorShape() = default;
  template <typename K>
  requires(!std::is_same_v<std::decay_t<K>, TensorShape> && std::is_constructible_v<ShapeKind, K&&>)
      TensorShape(K&& k)  // NOLINT: implicit
      : kind(std::forward<K>(k)) {}

  // Copied, moved and destroyed out of line: the variant's members over the
  // thirteen kinds are compiled once, in tensor_shape.cc, not in every user.
  TensorShape(const TensorShape& other);
  TensorShape(TensorShape&& other) noexcept;
  TensorShape& operator=(const TensorShape& other);
  TensorShape& operator=(TensorShape&& other) noexcept;
  ~TensorShape();

  static TensorShape new_labeled() { return TensorShape(); }

  template <typename K>
  const K* get_if() const {
    return std::get_if<K>(&kind);
  }
  template <typename K>
  K* get_if() {
    return std::get_if<K>(&kind);
  }
  // Calls the overload set `f...` with the kind's record; every kind must
  // find an overload (see shape_kinds.h).
  template <typename... F>
  decltype(auto) visit(F&&... f) const {
    return visit_shape_kind(kind, shape_detail::Overloaded{std::forward<F>(f)...});
  }
  template <typename... F>
  decltype(auto) visit(F&&... f) {
    return visit_shape_kind(kind, shape_detail::Overloaded{std::forward<F>(f)...});
  }

  // The table line of the kind.
  const ShapeKindInfo& kind_info() const { return shape_kind_info_at(kind.index()); }
  // The name of the kind ("LabeledShape", ...).
  std::string_view kind_name() const { return kind_info().name; }

  // ---- kind tests and coercions, from the table ----
  // One test per kind: is_labeled, is_lowered_activation, ..., is_buffer_strided.
  // The coercions that the columns `as`, `as_mut` and `into` give a kind:
  // `as_<stem>() const`, `as_<stem>_mut()`, `into_<stem>() &&` (as_labeled,
  // as_projection_mut, into_lowered_filter, ...) return the kind's record or
  // the error "tensor shape(<display>) should be <noun>."; as_unlabeled
  // refuses a DynamicShape with "DynamicShape does not support as_unlabeled".
#define NPU_SHAPE_AS_0(R, stem)
#define NPU_SHAPE_AS_1(R, stem) Result<const R*> as_##stem() const;
#define NPU_SHAPE_AS_2(R, stem) Result<const R*> as_##stem() const;
#define NPU_SHAPE_AS_MUT_0(R, stem)
#define NPU_SHAPE_AS_MUT_1(R, stem) Result<R*> as_##stem##_mut();
#define NPU_SHAPE_INTO_0(R, stem)
#define NPU_SHAPE_INTO_1(R, stem) Result<R> into_##stem()&&;
#define NPU_SHAPE_KIND(R, stem, noun, as, mut, into, ...) \
  bool is_##stem() const {                                \
    return kind.index() == shape_kind_index<R>;           \
  }                                                       \
  NPU_SHAPE_AS_##as(R, stem) NPU_SHAPE_AS_MUT_##mut(R, stem) NPU_SHAPE_INTO_##into(R, stem)
#include "ir_common/shape/shape_kinds.def"
#undef NPU_SHAPE_KIND
#undef NPU_SHAPE_AS_0
#undef NPU_SHAPE_AS_1
#undef NPU_SHAPE_AS_2
#undef NPU_SHAPE_AS_MUT_0
#undef NPU_SHAPE_AS_MUT_1
#undef NPU_SHAPE_INTO_0
#undef NPU_SHAPE_INTO_1

  // Whether device placements of a tensor of this shape are rounded to the
  // per-processing-element DRAM granule (the kind's `aligned` column).
  bool needs_tensor_alignment() const {
    return kind_info().needs_tensor_alignment;
  }
  bool is_rank4_labeled() const;
  Result<TaggedShape> to_tagged() const;
  std::optional<BufferShape> to_buffer_shape() const;

  // ---- sizes, volumes, strides ----
  std::size_t ndim() const;
  // Sizes with the innermost axis of a lowered activation aligned.
  std::vector<std::uint64_t> sizes() const;
  std::vector<std::uint64_t> unaligned_sizes() const;
  std::uint64_t volume() const;
  std::uint64_t aligned_volume() const;
  std::optional<std::uint64_t> slice_volume() const;
  std::size_t partitioning_ndim() const;
  // The stored size of an axis by position.
  const std::uint64_t& index(std::uint8_t position) const;
  std::uint64_t& index_mut(std::uint8_t position);
  std::optional<std::uint64_t> get_size(std::uint8_t position) const;
  Result<std::uint64_t> size_at(std::uint8_t position) const;
  Result<std::uint64_t*> size_at_mut(std::uint8_t position);
  std::uint64_t size_from_innermost(std::uint64_t i) const;
  std::vector<std::uint64_t> strides() const;
  ArrayLayout array_view() const;
  Result<ArrayLayout> aligned_stride_shape() const;
  std::vector<std::uint64_t> sizes_with_ndim(std::size_t ndim) const;
  LabeledShape to_rank4_labeled() const;
  std::pair<std::size_t, std::uint64_t> index_and_size(std::uint8_t position) const;

  // ---- axes by letter and tag ----
  const AxisSizeMap& axis_size_map() const;
  AxisSizeMap& axis_size_map_mut();
  std::vector<std::pair<Axis, std::uint64_t>> axis_size_entries() const;
  Result<AxisMap> to_axis_map() const;
  Result<std::uint64_t> axis_size(Axis a) const;
  Result<std::uint64_t*> axis_size_mut(Axis a);
  const std::uint64_t& index_by_axis(Axis a) const;
  Result<AxisIndex> axis_index(Axis a) const;
  Result<Axis> axis_at(std::uint8_t position) const;
  Result<Axis> innermost_axis() const;
  std::vector<AxisTag> iter_tags() const;
  std::vector<AxisTag*> iter_tags_mut();
  Result<std::size_t> position_of_tag(const AxisTag& tag) const;
  Result<std::size_t> slice_outermost_axis() const;
  Result<std::size_t> slice_major_axis() const;
  std::vector<std::size_t> in_slice_axis_positions() const;
  Result<void> set_base_offset(std::uint64_t offset);
  Result<void> set_tail_shape_alignment(std::uint64_t alignment);
  bool is_mac_aligned_single_batch() const;
  Result<void> validate_lowering(const TensorShape& target) const;

  // ---- reordering and resizing ----
  Result<TensorShape> transpose_to(const AxisMap& target) const;
  Result<void> set_sizes(std::span<const std::uint64_t> sizes);
  Result<void> reshape(TensorShape new_shape);
  void apply_axis_slice(const std::optional<AxisSlice>& slice);
  // Gather permutation: result axis j is axis p[j].
  Result<TensorShape> permuted(std::span<const std::uint64_t> p) const;
  Result<void> permute(std::span<const std::uint64_t> p);

  // ---- lowered activations in fixed orders ----
  static Result<TensorShape> lowered_activation_nhocochw(std::uint64_t n, std::uint64_t ho,
                                                         std::uint64_t co, std::uint64_t c,
                                                         std::uint64_t h, std::uint64_t w);
  static Result<TensorShape> lowered_activation_nhocohcw(std::uint64_t n, std::uint64_t ho,
                                                         std::uint64_t co, std::uint64_t h,
                                                         std::uint64_t c, std::uint64_t w);
  static Result<TensorShape> lowered_activation_nhocohwc(std::uint64_t n, std::uint64_t ho,
                                                         std::uint64_t co, std::uint64_t h,
                                                         std::uint64_t w, std::uint64_t c);
  static Result<TensorShape> lowered_activation_nhocowhc(std::uint64_t n, std::uint64_t ho,
                                                         std::uint64_t co, std::uint64_t w,
                                                         std::uint64_t h, std::uint64_t c);
  static Result<TensorShape> lowered_activation_nhogocohcw(std::uint64_t n, std::uint64_t ho,
                                                           std::uint64_t go, std::uint64_t co,
                                                           std::uint64_t h, std::uint64_t c,
                                                           std::uint64_t w);
  static Result<TensorShape> lowered_activation_nhogocohwc(std::uint64_t n, std::uint64_t ho,
                                                           std::uint64_t go, std::uint64_t co,
                                                           std::uint64_t h, std::uint64_t w,
                                                           std::uint64_t c);

  // Display: the text of the kind record. Debug: "LabeledShape { inner: ... }",
  // "WrappedScalarShape". Hidden friends, so that a kind record is never printed through an
  // implicit conversion to the record that holds it.
  friend void npu_display(std::string& out, const TensorShape& s) {
    write_shape_display(out, s);
  }
  friend void npu_debug(std::string& out, const TensorShape& s) {
    write_shape_debug(out, s);
  }
};

}  // namespace npu
