#include "ir_common/shape/tensor_shape.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "config/global_config.h"
#include "ir_common/axis/arith.h"
#include "utils/core/checked.h"

namespace npu {

namespace {

// The three axis lists of a ThreeLists kind by number: partitioning,
// in-slice, tail. A BufferShape holds the lists themselves, the others
// access patterns with their axes.
template <ShapeKindIn<BufferShape> K>
auto& lists_of(K& k, int i) {
  return i == 0 ? k.partitioning_shape : i == 1 ? k.in_slice_shape : k.tail_shape;
}
template <ShapeKindIn<ProjectionShape, BufferStridedShape> K>
auto& lists_of(K& k, int i) {
  return i == 0 ? k.partitioning_shape.axes : i == 1 ? k.in_slice_shape.axes : k.tail_shape.axes;
}

// The axis list of an AxisList kind.
template <ShapeKindIn<TaggedShape> K>
auto& list_of(K& k) {
  return k.entries;
}
template <ShapeKindIn<StridedShape> K>
auto& list_of(K& k) {
  return k.axes;
}

// The entry (AxisDesc or AxisTagSize) at a position of a three-list kind.
template <typename K>
auto* three_list_entry(K& k, std::size_t position) {
  for (int i = 0; i < 3; ++i) {
    auto& list = lists_of(k, i);
    if (position < list.size()) return &list[position];
    position -= list.size();
  }
  return static_cast<decltype(&lists_of(k, 0)[0])>(nullptr);
}

template <typename K>
std::size_t three_list_ndim(const K& k) {
  return lists_of(k, 0).size() + lists_of(k, 1).size() + lists_of(k, 2).size();
}

// The sizes of the entries of a three-list kind, in order.
template <typename K>
std::vector<std::uint64_t> three_list_sizes(const K& k) {
  std::vector<std::uint64_t> out;
  for (int i = 0; i < 3; ++i)
    for (const auto& e : lists_of(k, i)) out.push_back(e.size);
  return out;
}

template <typename List>
std::uint64_t product_of(const List& list) {
  std::uint64_t v = 1;
  for (const auto& e : list) v = checked_mul(v, e.size);
  return v;
}

template <typename K>
std::uint64_t three_list_volume(const K& k) {
  return checked_mul(checked_mul(product_of(lists_of(k, 0)), product_of(lists_of(k, 1))),
                     product_of(lists_of(k, 2)));
}

[[noreturn]] void no_axis_size_map() {
  panic("AxisSizeMap cannot be retreived");
}

Result<AxisMap> no_axis_map() {
  return fail("AxisSizeMap cannot be retreived");
}

[[noreturn]] void not_implemented(std::string_view what) {
  panic("not implemented: {}", what);
}

template <typename K>
constexpr std::string_view name_of = std::remove_cvref_t<K>::npu_record_name;

std::uint64_t num_slices() {
  return config::global_config().num_slices;
}

}  // namespace

TensorShape::TensorShape(const TensorShape& other) = default;
TensorShape::TensorShape(TensorShape&& other) noexcept = default;

// Assignment replaces the record: a copy is moved in, and a move destroys the
// old record and moves the new one in (every kind moves without throwing).
// The variant's own assignments, each a dispatch over the kinds of its own,
// are not compiled at all.
static_assert(std::is_nothrow_move_constructible_v<ShapeKind>);

TensorShape& TensorShape::operator=(const TensorShape& other) {
  if (this != &other) *this = TensorShape(other);
  return *this;
}

TensorShape& TensorShape::operator=(TensorShape&& other) noexcept {
  if (this != &other) {
    std::destroy_at(&kind);
    std::construct_at(&kind, std::move(other.kind));
  }
  return *this;
}

TensorShape::~TensorShape() = default;

void write_shape_display(std::string& out, const TensorShape& s) {
  s.visit([&](const AnyShapeKind auto& k) { write_display(out, k); });
}

// A kind record without fields (a unit variant) is printed by its name alone.
void write_shape_debug(std::string& out, const TensorShape& s) {
  s.visit([&](const AnyShapeKind auto& k) {
    using K = std::remove_cvref_t<decltype(k)>;
    out += K::npu_record_name;
    if constexpr (record::field_count<K> != 0) {
      out += " { inner: ";
      write_debug(out, k);
      out += " }";
    }
  });
}

// ---- coercions ----------------------------------------------------------------------------------

namespace {

Error coercion_error(const TensorShape& s, std::string_view noun) {
  return Error(fmt::format("tensor shape({}) should be {}.", disp(s), noun));
}

template <typename K, typename S>
auto coerce(S& shape) -> Result<decltype(shape.template get_if<K>())> {
  if (auto* k = shape.template get_if<K>()) return k;
  return std::unexpected(coercion_error(shape, shape_kind_info<K>.noun));
}

template <typename K>
Result<K> take(TensorShape&& s) {
  if (auto* k = s.get_if<K>()) return std::move(*k);
  return std::unexpected(coercion_error(s, shape_kind_info<K>.noun));
}

}  // namespace

#define NPU_SHAPE_AS_0(R, stem)
#define NPU_SHAPE_AS_1(R, stem)                     \
  Result<const R*> TensorShape::as_##stem() const { \
    return coerce<R>(*this);                        \
  }
#define NPU_SHAPE_AS_2(R, stem)  // defined by hand below
#define NPU_SHAPE_AS_MUT_0(R, stem)
#define NPU_SHAPE_AS_MUT_1(R, stem)           \
  Result<R*> TensorShape::as_##stem##_mut() { \
    return coerce<R>(*this);                  \
  }
#define NPU_SHAPE_INTO_0(R, stem)
#define NPU_SHAPE_INTO_1(R, stem)          \
  Result<R> TensorShape::into_##stem()&& { \
    return take<R>(std::move(*this));      \
  }
#define NPU_SHAPE_KIND(R, stem, noun, as, mut, into, ...) \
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

Result<const UnlabeledShape*> TensorShape::as_unlabeled() const {
  if (get_if<DynamicShape>()) return fail("DynamicShape does not support as_unlabeled");
  return coerce<UnlabeledShape>(*this);
}

bool TensorShape::is_rank4_labeled() const {
  const auto* l = get_if<LabeledShape>();
  return l != nullptr && l->axis_size_map.len() == 4;
}

Result<TaggedShape> TensorShape::to_tagged() const {
  std::optional<TaggedShape> t = visit(
      [](const LabeledShape& k) -> std::optional<TaggedShape> {
        TaggedShape t;
        for (const auto& [a, size] : k.axis_size_map) t.entries.emplace_back(tag_of(a), size);
        return t;
      },
      [](const UnlabeledShape& k) -> std::optional<TaggedShape> {
        TaggedShape t;
        for (std::size_t i = 0; i < k.sizes.size(); ++i)
          t.entries.emplace_back(tag_label_stride(AxisTagLabel::from_number(i), 1), k.sizes[i]);
        return t;
      },
      [](const ShapeKindIn<ProjectionShape, BufferShape> auto& k) -> std::optional<TaggedShape> {
        TaggedShape t;
        for (int i = 0; i < 3; ++i)
          for (const auto& e : lists_of(k, i)) t.entries.emplace_back(e.tag, e.size);
        return t;
      },
      [](const TaggedShape& k) -> std::optional<TaggedShape> { return k; },
      [](const StridedShape& k) -> std::optional<TaggedShape> {
        TaggedShape t;
        for (const AxisDesc& d : k.axes) t.entries.emplace_back(d.tag, d.size);
        return t;
      },
      [](const ShapeKindIn<LoweredActivationShape, LoweredFilterShape, LoweredBiasShape,
                           LoweredTableShape, DynamicShape, WrappedScalarShape,
                           BufferStridedShape> auto&) -> std::optional<TaggedShape> {
        return std::nullopt;
      });
  if (!t) return fail("tensor shape({}) can not be converted into tagged shape.", disp(*this));
  return *std::move(t);
}

std::optional<BufferShape> TensorShape::to_buffer_shape() const {
  return visit(
      [](const LoweredActivationShape& k) -> std::optional<BufferShape> {
        return k.to_buffer_shape();
      },
      [](const BufferShape& k) -> std::optional<BufferShape> { return k; },
      [](const ProjectionShape& k) -> std::optional<BufferShape> { return k.to_axis_lists(); },
      [](const ShapeKindIn<LabeledShape, LoweredFilterShape, LoweredBiasShape, LoweredTableShape,
                           UnlabeledShape, DynamicShape, TaggedShape, StridedShape,
                           WrappedScalarShape, BufferStridedShape> auto&)
          -> std::optional<BufferShape> { return std::nullopt; });
}

// ---- sizes and volumes ------------------------------------------------------------------------

std::size_t TensorShape::ndim() const {
  return visit([](const AxisMapKind auto& k) { return k.axis_size_map.len(); },
               [](const UnlabeledShape& k) { return k.sizes.size(); },
               [](const DynamicShape& k) { return k.ndim(); },
               [](const ThreeListKind auto& k) { return three_list_ndim(k); },
               [](const AxisListKind auto& k) { return list_of(k).size(); },
               [](const WrappedScalarShape&) { return std::size_t{0}; });
}

namespace {

// The sizes of the axes; `aligned` gives the innermost axis of a lowered
// activation its alignment, and is refused by a strided buffer shape.
std::vector<std::uint64_t> sizes_of(const TensorShape& s, bool aligned) {
  return s.visit(
      [&](const LoweredActivationShape& k) {
        return aligned ? k.aligned_sizes() : k.unaligned_sizes();
      },
      [](const AxisMapKind auto& k) { return k.axis_size_map.sizes(); },
      [](const UnlabeledShape& k) { return k.sizes; },
      [](const DynamicShape& k) {
        if (!k.is_determined()) panic("Undetermined DynamicShape does not have sizes.");
        return k.sizes();
      },
      [&](const BufferStridedShape& k) {
        if (aligned) not_implemented("sizes of BufferStridedShape");
        return three_list_sizes(k);
      },
      [](const ThreeListKind auto& k) { return three_list_sizes(k); },
      [](const AxisListKind auto& k) {
        std::vector<std::uint64_t> out;
        for (const auto& e : list_of(k)) out.push_back(e.size);
        return out;
      },
      [](const WrappedScalarShape&) { return std::vector<std::uint64_t>(); });
}

// The number of elements; `aligned` counts the elements the layout spans,
// alignment padding and stride gaps included.
std::uint64_t volume_of(const TensorShape& s, bool aligned) {
  return s.visit(
      [&](const LoweredActivationShape& k) {
        return aligned ? k.aligned_volume(1) : k.axis_size_map.volume();
      },
      [](const AxisMapKind auto& k) { return k.axis_size_map.volume(); },
      [](const UnlabeledShape& k) { return arith::product(k.sizes); },
      [](const DynamicShape& k) { return arith::product(k.sizes()); },
      [&](const ShapeKindIn<ProjectionShape, BufferShape> auto& k) {
        return aligned ? k.aligned_volume() : three_list_volume(k);
      },
      [&](const BufferStridedShape& k) { return aligned ? k.memory_span() : three_list_volume(k); },
      [](const TaggedShape& k) { return product_of(k.entries); },
      [&](const StridedShape& k) { return aligned ? k.memory_span() : product_of(k.axes); },
      [](const WrappedScalarShape&) { return std::uint64_t{1}; });
}

}  // namespace

std::vector<std::uint64_t> TensorShape::sizes() const {
  return sizes_of(*this, true);
}

std::vector<std::uint64_t> TensorShape::unaligned_sizes() const {
  return sizes_of(*this, false);
}

std::uint64_t TensorShape::volume() const {
  return volume_of(*this, false);
}

std::uint64_t TensorShape::aligned_volume() const {
  return volume_of(*this, true);
}

std::optional<std::uint64_t> TensorShape::slice_volume() const {
  return visit([](const ShapeKindIn<LoweredActivationShape, ProjectionShape, BufferShape> auto& k)
                   -> std::optional<std::uint64_t> { return k.slice_volume(); },
               [](const ShapeKindIn<LabeledShape, LoweredFilterShape, LoweredBiasShape,
                                    LoweredTableShape, UnlabeledShape, DynamicShape, TaggedShape,
                                    StridedShape, WrappedScalarShape, BufferStridedShape> auto&)
                   -> std::optional<std::uint64_t> { return std::nullopt; });
}

std::size_t TensorShape::partitioning_ndim() const {
  return visit(
      [](const ProjectionShape& k) { return k.partitioning_shape.axes.size(); },
      [](const BufferShape& k) { return k.partitioning_shape.size(); },
      [](const AxisListKind auto&) { return std::size_t{0}; },
      [](const ShapeKindIn<LabeledShape, LoweredActivationShape, LoweredFilterShape,
                           LoweredBiasShape, LoweredTableShape, UnlabeledShape, DynamicShape,
                           WrappedScalarShape, BufferStridedShape> auto&) -> std::size_t {
        not_implemented("partitioning_ndim");
      });
}

namespace {

// The stored size of the axis at a position; the kinds without stored sizes
// stop with "<kind> does not support <op>".
std::uint64_t& size_slot(TensorShape& s, std::uint8_t position, std::string_view op) {
  return s.visit(
      [&](AxisMapKind auto& k) -> std::uint64_t& {
        check_index(position, k.axis_size_map.len());
        return k.axis_size_map.inner.at_position(position).second;
      },
      [&](UnlabeledShape& k) -> std::uint64_t& {
        check_index(position, k.sizes.size());
        return k.sizes[position];
      },
      [&](ShapeKindIn<DynamicShape, WrappedScalarShape> auto& k) -> std::uint64_t& {
        panic("{} does not support {}", name_of<decltype(k)>, op);
      },
      [&](ThreeListKind auto& k) -> std::uint64_t& {
        auto* e = three_list_entry(k, position);
        if (e == nullptr) panic_out_of_bounds(three_list_ndim(k), position);
        return e->size;
      },
      [&](AxisListKind auto& k) -> std::uint64_t& {
        auto& list = list_of(k);
        check_index(position, list.size());
        return list[position].size;
      });
}

}  // namespace

std::uint64_t& TensorShape::index_mut(std::uint8_t position) {
  return size_slot(*this, position, "index_mut");
}

const std::uint64_t& TensorShape::index(std::uint8_t position) const {
  return size_slot(const_cast<TensorShape&>(*this), position, "index");
}

std::optional<std::uint64_t> TensorShape::get_size(std::uint8_t position) const {
  return visit(
      [&](const LoweredActivationShape& k) -> std::optional<std::uint64_t> {
        Axis a = unwrap(k.axis_size_map.axis_set().get_index(AxisIndex(position)));
        return *k.axis_size_map.find(a);
      },
      [&](const ShapeKindIn<LabeledShape, LoweredFilterShape, LoweredBiasShape, LoweredTableShape,
                            UnlabeledShape, DynamicShape, ProjectionShape, BufferShape, TaggedShape,
                            StridedShape, WrappedScalarShape, BufferStridedShape> auto&)
          -> std::optional<std::uint64_t> { return index(position); });
}

Result<std::uint64_t> TensorShape::size_at(std::uint8_t position) const {
  std::vector<std::uint64_t> s = sizes();
  check_index(position, s.size());
  return s[position];
}

Result<std::uint64_t*> TensorShape::size_at_mut(std::uint8_t position) {
  return visit(
      [&](AxisMapKind auto& k) -> Result<std::uint64_t*> {
        if (position >= k.axis_size_map.len())
          return fail("Index#{} does not exist in {}.", position, disp(k.axis_size_map));
        return &k.axis_size_map.inner.at_position(position).second;
      },
      [&](UnlabeledShape& k) -> Result<std::uint64_t*> {
        if (position >= k.sizes.size()) return fail("{} out of range", position);
        return &k.sizes[position];
      },
      [&](DynamicShape& k) -> Result<std::uint64_t*> {
        auto* d = std::get_if<Determined>(&k.value);
        if (d == nullptr) return fail("cannot access undetermined dynamic shape by index");
        if (position >= d->sizes.size()) return fail("{} out of range", position);
        return &d->sizes[position];
      },
      [&](ThreeListKind auto& k) -> Result<std::uint64_t*> {
        auto* e = three_list_entry(k, position);
        if (e == nullptr) return fail("{} out of range", position);
        return &e->size;
      },
      [&](AxisListKind auto& k) -> Result<std::uint64_t*> {
        auto& list = list_of(k);
        if (position >= list.size()) return fail("{} out of range", position);
        return &list[position].size;
      },
      [&](WrappedScalarShape&) -> Result<std::uint64_t*> {
        return fail("cannot access wrapped scalar shape by index");
      });
}

std::uint64_t TensorShape::size_from_innermost(std::uint64_t i) const {
  std::vector<std::uint64_t> s = sizes();
  std::uint64_t position = checked_sub(checked_sub<std::uint64_t>(s.size(), 1), i);
  return s[static_cast<std::size_t>(position)];
}

namespace {

// The strides of the sizes laid out one after another, innermost last.
std::vector<std::uint64_t> row_major_strides_of(const TensorShape& s) {
  return arith::row_major_strides(s.sizes());
}

// The unaligned sizes over the strides of the aligned sizes.
ArrayLayout row_major_layout(const TensorShape& s) {
  ArrayLayout v;
  v.sizes = s.unaligned_sizes();
  v.strides = row_major_strides_of(s);
  return v;
}

// A buffer shape laid out as its packed projection.
ArrayLayout packed_layout(const BufferShape& b) {
  ProjectionShape p = ProjectionShape::from_buffer_shape(b);
  ArrayLayout v;
  for (const AxisDesc& d : p.all_axes()) v.sizes.push_back(d.size);
  v.strides = p.strides();
  return v;
}

}  // namespace

std::vector<std::uint64_t> TensorShape::strides() const {
  return visit(
      [](const ProjectionShape& k) {
        return ProjectionShape::from_buffer_shape(k.to_axis_lists()).strides();
      },
      [](const StridedShape& k) { return k.memory_view().strides; },
      [](const BufferStridedShape&) -> std::vector<std::uint64_t> {
        not_implemented("sizes of BufferStridedShape");
      },
      [this](const ShapeKindIn<LabeledShape, LoweredActivationShape, LoweredFilterShape,
                               LoweredBiasShape, LoweredTableShape, UnlabeledShape, DynamicShape,
                               BufferShape, TaggedShape, WrappedScalarShape> auto&) {
        return row_major_strides_of(*this);
      });
}

ArrayLayout TensorShape::array_view() const {
  return visit([](const ProjectionShape& k) { return packed_layout(k.to_axis_lists()); },
               [](const BufferShape& k) { return packed_layout(k); },
               [](const StridedShape& k) { return k.memory_view(); },
               [](const BufferStridedShape& k) { return k.array_view(); },
               [this](const ShapeKindIn<LabeledShape, LoweredActivationShape, LoweredFilterShape,
                                        LoweredBiasShape, LoweredTableShape, UnlabeledShape,
                                        DynamicShape, TaggedShape, WrappedScalarShape> auto&) {
                 return row_major_layout(*this);
               });
}

Result<ArrayLayout> TensorShape::aligned_stride_shape() const {
  // The refusal of the kinds without one; empty for the others.
  std::string_view refusal = visit(
      [](const ProjectionShape&) -> std::string_view {
        return "ProjectionShape does not support aligned stride shape.";
      },
      [](const StridedShape&) -> std::string_view {
        return "StridedShape does not support alinged stride shape for now. Consider to support "
               "this.";
      },
      [](const ShapeKindIn<LabeledShape, LoweredActivationShape, LoweredFilterShape,
                           LoweredBiasShape, LoweredTableShape, UnlabeledShape, DynamicShape,
                           BufferShape, TaggedShape, WrappedScalarShape, BufferStridedShape> auto&)
          -> std::string_view { return {}; });
  if (!refusal.empty()) return fail(Error(std::string(refusal)));
  ArrayLayout v;
  v.sizes = sizes();
  return v;
}

std::vector<std::uint64_t> TensorShape::sizes_with_ndim(std::size_t n) const {
  if (!(ndim() <= n)) panic("assertion failed: self.ndim() <= ndim");
  std::vector<std::uint64_t> s = sizes();
  s.resize(n, 1);
  return s;
}

LabeledShape TensorShape::to_rank4_labeled() const {
  constexpr std::size_t kRank = 4;
  std::vector<std::uint64_t> s = sizes();
  std::size_t n = ndim();
  std::vector<std::uint64_t> out;
  if (n > kRank) {
    std::uint64_t rest = arith::product(std::span<const std::uint64_t>(s).subspan(1));
    out = {s[0], 1, 1, rest};
  } else {
    std::uint64_t first = index(0);
    if (arith::is_pow2(first) && first <= num_slices()) {
      out = sizes_with_ndim(kRank);
    } else {
      out = s;
      out.insert(out.begin(), kRank - out.size(), 1);
    }
  }
  return LabeledShape::from_dims(out);
}

std::pair<std::size_t, std::uint64_t> TensorShape::index_and_size(std::uint8_t position) const {
  return visit(
      [&](const ProjectionShape& k) -> std::pair<std::size_t, std::uint64_t> {
        return {position, k.axis_at(AxisIndex(position)).size};
      },
      [&](const ShapeKindIn<LabeledShape, LoweredActivationShape, LoweredFilterShape,
                            LoweredBiasShape, LoweredTableShape, UnlabeledShape, DynamicShape,
                            BufferShape, TaggedShape, StridedShape, WrappedScalarShape,
                            BufferStridedShape> auto&) -> std::pair<std::size_t, std::uint64_t> {
        return {position, index(position)};
      });
}

// ---- axes by letter and tag --------------------------------------------------------------------

const AxisSizeMap& TensorShape::axis_size_map() const {
  return const_cast<TensorShape*>(this)->axis_size_map_mut();
}

AxisSizeMap& TensorShape::axis_size_map_mut() {
  return visit([](AxisMapKind auto& k) -> AxisSizeMap& { return k.axis_size_map; },
               [](NoAxisMapKind auto&) -> AxisSizeMap& { no_axis_size_map(); });
}

std::vector<std::pair<Axis, std::uint64_t>> TensorShape::axis_size_entries() const {
  return axis_size_map().inner.entries();
}

Result<AxisMap> TensorShape::to_axis_map() const {
  return visit(
      [](const AxisMapKind auto& k) -> Result<AxisMap> { return k.axis_size_map.axis_set(); },
      [](const StridedShape& k) -> Result<AxisMap> {
        AxisMap m;
        for (const AxisDesc& d : k.axes) m.axes.insert(unwrap(axis_from_str(d.tag.label_text())));
        return m;
      },
      [](const ShapeKindIn<UnlabeledShape, DynamicShape, ProjectionShape, BufferShape, TaggedShape,
                           WrappedScalarShape, BufferStridedShape> auto&) -> Result<AxisMap> {
        return no_axis_map();
      });
}

namespace {

// The first axis of a strided shape tagged Label with the letter's text.
const AxisDesc* strided_label_axis(const StridedShape& s, Axis a) {
  for (const AxisDesc& d : s.axes)
    if (d.tag.is_label() && d.tag.label_text() == axis_text(a)) return &d;
  return nullptr;
}

// The size of a letter: for a strided shape the first axis tagged Label with
// the letter's text, for the other kinds the entry of the axis size map
// (whose absence stops).
const std::uint64_t* letter_size(const TensorShape& s, Axis a) {
  return s.visit(
      [&](const StridedShape& k) -> const std::uint64_t* {
        const AxisDesc* d = strided_label_axis(k, a);
        return d != nullptr ? &d->size : nullptr;
      },
      [&](const AxisMapKind auto& k) -> const std::uint64_t* {
        return k.axis_size_map.inner.find(a);
      },
      [](const ShapeKindIn<UnlabeledShape, DynamicShape, ProjectionShape, BufferShape, TaggedShape,
                           WrappedScalarShape, BufferStridedShape> auto&) -> const std::uint64_t* {
        no_axis_size_map();
      });
}

}  // namespace

Result<std::uint64_t> TensorShape::axis_size(Axis a) const {
  if (const std::uint64_t* size = letter_size(*this, a)) return *size;
  return fail("{} does not exist in {}.", dbg(a), disp(*this));
}

Result<std::uint64_t*> TensorShape::axis_size_mut(Axis a) {
  if (const std::uint64_t* size = letter_size(*this, a)) return const_cast<std::uint64_t*>(size);
  return fail("{} does not exist.", dbg(a));
}

const std::uint64_t& TensorShape::index_by_axis(Axis a) const {
  const std::uint64_t* size = visit(
      [&](const StridedShape& k) -> const std::uint64_t* {
        for (const AxisDesc& d : k.axes) {
          if (d.tag.is_none()) continue;
          auto parsed = axis_from_str(d.tag.label_text());
          if (parsed && *parsed == a) return &d.size;
        }
        return nullptr;
      },
      [&](const AxisMapKind auto& k) -> const std::uint64_t* {
        return k.axis_size_map.inner.find(a);
      },
      [](const ShapeKindIn<UnlabeledShape, DynamicShape, ProjectionShape, BufferShape, TaggedShape,
                           WrappedScalarShape, BufferStridedShape> auto&) -> const std::uint64_t* {
        no_axis_size_map();
      });
  if (size == nullptr) panic("there is no `{}` in {}", disp(a), disp(*this));
  return *size;
}

Result<AxisIndex> TensorShape::axis_index(Axis a) const {
  AxisMap m = NPU_TRY(to_axis_map());
  std::size_t i = m.axes.position(a);
  if (i == m.len()) return fail("{} does not exist in {}.", dbg(a), disp(*this));
  return AxisIndex(static_cast<std::uint8_t>(i));
}

Result<Axis> TensorShape::axis_at(std::uint8_t position) const {
  AxisMap m = NPU_TRY(to_axis_map());
  check_index(position, m.len());
  return m[position];
}

Result<Axis> TensorShape::innermost_axis() const {
  AxisMap m = NPU_TRY(to_axis_map());
  return m[checked_sub<std::size_t>(m.len(), 1)];
}

std::vector<AxisTag*> TensorShape::iter_tags_mut() {
  return visit(
      [](ShapeKindIn<ProjectionShape, BufferShape> auto& k) {
        std::vector<AxisTag*> out;
        for (int i = 0; i < 3; ++i)
          for (auto& e : lists_of(k, i)) out.push_back(&e.tag);
        return out;
      },
      [](AxisListKind auto& k) {
        std::vector<AxisTag*> out;
        for (auto& e : list_of(k)) out.push_back(&e.tag);
        return out;
      },
      [](ShapeKindIn<LabeledShape, LoweredActivationShape, LoweredFilterShape, LoweredBiasShape,
                     LoweredTableShape, UnlabeledShape, DynamicShape, WrappedScalarShape,
                     BufferStridedShape> auto&) -> std::vector<AxisTag*> {
        not_implemented("iter_tags");
      });
}

std::vector<AxisTag> TensorShape::iter_tags() const {
  std::vector<AxisTag> out;
  for (AxisTag* t : const_cast<TensorShape*>(this)->iter_tags_mut()) out.push_back(*t);
  return out;
}

Result<std::size_t> TensorShape::position_of_tag(const AxisTag& tag) const {
  auto missing = [&]() -> Result<std::size_t> {
    return fail("{} does not exist in {}", disp(tag), disp(*this));
  };
  auto refused = [&]() -> Result<std::size_t> {
    return fail("indexing by tag not allowed for {}", disp(*this));
  };
  // The letter of a Label tag, by its position in the axis order.
  auto by_letter = [&]() -> Result<std::size_t> {
    Axis a = NPU_TRY(axis_from_str(tag.label_text()));
    AxisIndex i = NPU_TRY(axis_index(a));
    return i.index();
  };
  return visit(
      [&](const ThreeListKind auto& k) -> Result<std::size_t> {
        std::size_t position = 0;
        for (int i = 0; i < 3; ++i)
          for (const auto& e : lists_of(k, i)) {
            if (e.tag == tag) return position;
            ++position;
          }
        return missing();
      },
      [&](const TaggedShape& k) -> Result<std::size_t> {
        for (std::size_t i = 0; i < k.entries.size(); ++i)
          if (k.entries[i].tag == tag) return i;
        return missing();
      },
      [&](const StridedShape&) -> Result<std::size_t> { return by_letter(); },
      [&](const AxisMapKind auto&) -> Result<std::size_t> { return by_letter(); },
      [&](const ShapeKindIn<UnlabeledShape, DynamicShape, WrappedScalarShape> auto&)
          -> Result<std::size_t> { return refused(); });
}

Result<std::size_t> TensorShape::slice_outermost_axis() const {
  // A lowered activation knows its partition axes; the other kinds take the
  // first axis where the product of the outer sizes reaches the slice count.
  auto by_sizes = [this]() -> Result<std::size_t> {
    std::uint64_t slices = num_slices();
    std::uint64_t p = 1;
    std::size_t n = ndim();
    for (std::size_t i = 0; i < n; ++i) {
      if (p == slices) return i;
      p = checked_mul(p, index_and_size(static_cast<std::uint8_t>(i)).second);
    }
    return fail("cannot find slice_outermost_axis in {}", disp(*this));
  };
  return visit(
      [](const LoweredActivationShape& k) -> Result<std::size_t> {
        return static_cast<std::size_t>(k.partition_ndim);
      },
      [&](const ShapeKindIn<LabeledShape, LoweredFilterShape, LoweredBiasShape, LoweredTableShape,
                            UnlabeledShape, DynamicShape, ProjectionShape, BufferShape, TaggedShape,
                            StridedShape, WrappedScalarShape, BufferStridedShape> auto&) {
        return by_sizes();
      });
}

Result<std::size_t> TensorShape::slice_major_axis() const {
  std::uint64_t slices = num_slices();
  std::uint64_t p = 1;
  std::size_t n = ndim();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t size = index_and_size(static_cast<std::uint8_t>(i)).second;
    if (size <= 1) continue;
    if (p == slices) return i;
    p = checked_mul(p, size);
  }
  return fail("cannot find slice_major_axis in {}", disp(*this));
}

std::vector<std::size_t> TensorShape::in_slice_axis_positions() const {
  std::uint64_t slices = num_slices();
  std::uint64_t p = 1;
  bool found = false;
  std::vector<std::size_t> out;
  std::size_t n = ndim();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t size = index_and_size(static_cast<std::uint8_t>(i)).second;
    if (size <= 1) continue;
    if (!found && p == slices) found = true;
    if (found) {
      out.push_back(i);
    } else {
      p = checked_mul(p, size);
    }
  }
  return out;
}

Result<void> TensorShape::set_base_offset(std::uint64_t offset) {
  auto* s = get_if<StridedShape>();
  if (s == nullptr) return fail("set_base_offset only works for StridedShape");
  s->offset = offset;
  return {};
}

namespace {
Result<void> no_tail_alignment(const TensorShape& s) {
  return fail("Given shape({}) does not have tail shape alignment.", dbg(s));
}
}  // namespace

Result<void> TensorShape::set_tail_shape_alignment(std::uint64_t alignment) {
  return visit(
      [&](LoweredActivationShape& k) -> Result<void> {
        k.last_dim_alignment = alignment;
        return {};
      },
      [&](ThreeListKind auto& k) -> Result<void> {
        k.tail_shape_alignment = alignment;
        return {};
      },
      [&](ShapeKindIn<LabeledShape, LoweredFilterShape, LoweredBiasShape, LoweredTableShape,
                      UnlabeledShape, DynamicShape, TaggedShape, StridedShape,
                      WrappedScalarShape> auto&) { return no_tail_alignment(*this); });
}

bool TensorShape::is_mac_aligned_single_batch() const {
  auto m = to_axis_map();
  if (!m || *m != nhcw_axes()) return false;
  std::uint64_t mac = config::global_config().mac_width;
  return *axis_size(Axis::Batch) == 1 && checked_rem(*axis_size(Axis::Width), mac) == 0;
}

namespace {

// A lowered activation must hold the batch, height and channel of the source.
Result<void> check_lowering(const TensorShape& source, const LoweredActivationShape& la,
                            bool lettered) {
  if (!lettered) return fail("cannot lower unlabeled tensor into LoweredActivationShape");
  if (auto n = source.axis_size(Axis::Batch)) {
    std::uint64_t target_n = la.batch();
    if (target_n != *n) return fail("target batch: {} ==  orig batch: {}", target_n, *n);
  }
  std::uint64_t h = NPU_TRY(source.axis_size(Axis::Height));
  if (!(la.total_height() >= h)) return fail("target h: {} >= h: {}", la.total_height(), h);
  std::uint64_t c = NPU_TRY(source.axis_size(Axis::Channel));
  if (!(la.total_channel() >= c)) return fail("target c: {} >= c: {}", la.total_channel(), c);
  return {};
}

// A projection must cover every axis of the source larger than 1.
Result<void> check_lowering(const TensorShape& source, const ProjectionShape& p) {
  std::vector<AxisTagSize> covers = collect_sorted_axes(p);
  TaggedShape original = NPU_TRY(TaggedShape::try_from_shape(source));
  for (const AxisTagSize& e : original.entries) {
    if (e.size == 1) continue;
    bool covered = std::any_of(covers.begin(), covers.end(), [&](const AxisTagSize& c) {
      if (c.size < e.size || c.tag.value.index() != e.tag.value.index()) return false;
      if (e.tag.is_label()) return c.tag.label_text() == e.tag.label_text();
      if (e.tag.is_label_stride()) return c.tag == e.tag;
      return true;
    });
    if (!covered)
      return fail("lowered shape({}) should cover original shape({})", dbg(TaggedShape(covers)),
                  dbg(original));
  }
  return {};
}

Result<void> unsupported_lowering_target(const TensorShape& target) {
  return fail("unsupported lowering target shape: {}", disp(target));
}

}  // namespace

Result<void> TensorShape::validate_lowering(const TensorShape& target) const {
  // Whether the axes of an original shape are named by letters; nothing for
  // the kinds that are not original shapes.
  std::optional<bool> lettered = visit(
      [](const ShapeKindIn<LabeledShape, StridedShape> auto&) { return std::optional(true); },
      [](const ShapeKindIn<UnlabeledShape, TaggedShape> auto&) { return std::optional(false); },
      [](const NonOriginalKind auto&) -> std::optional<bool> { return std::nullopt; });
  if (!lettered) return fail("original shape({}) is not suitable shape for lowering.", disp(*this));
  return target.visit(
      [&](const LoweredActivationShape& la) { return check_lowering(*this, la, *lettered); },
      [&](const ProjectionShape& p) { return check_lowering(*this, p); },
      [&](const ShapeKindIn<LabeledShape, LoweredFilterShape, LoweredBiasShape, LoweredTableShape,
                            UnlabeledShape, DynamicShape, BufferShape, TaggedShape, StridedShape,
                            WrappedScalarShape, BufferStridedShape> auto&) {
        return unsupported_lowering_target(target);
      });
}

// ---- reordering and resizing
// -----------------------------------------------------------------------

namespace {

// The sizes of the letters of `target` in its order; the shape must hold
// exactly these letters.
Result<AxisSizeMap> transposed_sizes(const TensorShape& s, const AxisMap& target) {
  if (s.ndim() != target.len()) return fail("{} cannot be transposed {}", disp(s), disp(target));
  AxisSizeMap m;
  m.inner.reserve(target.len());
  for (Axis a : target) {
    std::uint64_t size = NPU_TRY(s.axis_size(a));
    m.insert(a, size);
  }
  return m;
}

}  // namespace

Result<TensorShape> TensorShape::transpose_to(const AxisMap& target) const {
  AxisSizeMap m = NPU_TRY(transposed_sizes(*this, target));
  TensorShape out = *this;
  out.axis_size_map_mut() = std::move(m);
  return out;
}

Result<void> TensorShape::set_sizes(std::span<const std::uint64_t> new_sizes) {
  std::size_t n = ndim();
  if (new_sizes.size() != n)
    return fail("invalid new sizes: self.ndim() ({}) != sizes.len() ({})", n, new_sizes.size());
  for (std::size_t i = 0; i < n; ++i) index_mut(static_cast<std::uint8_t>(i)) = new_sizes[i];
  return {};
}

Result<void> TensorShape::reshape(TensorShape new_shape) {
  if (aligned_volume() != new_shape.aligned_volume())
    return fail("invalid new shape({}) for {}", disp(new_shape), disp(*this));
  *this = std::move(new_shape);
  return {};
}

void TensorShape::apply_axis_slice(const std::optional<AxisSlice>& slice) {
  if (!slice) return;
  if (slice->step != 1)
    panic("assertion `left == right` failed\n  left: {}\n right: 1", slice->step);
  visit([&](ProjectionShape& p) { p.slice_axis(slice->axis.index(), slice->start, slice->length); },
        [&](ShapeKindIn<LabeledShape, LoweredActivationShape, LoweredFilterShape, LoweredBiasShape,
                        LoweredTableShape, UnlabeledShape, DynamicShape, BufferShape, TaggedShape,
                        StridedShape, WrappedScalarShape, BufferStridedShape> auto&) {
          index_mut(slice->axis.value) = slice->length;
        });
}

Result<TensorShape> TensorShape::permuted(std::span<const std::uint64_t> p) const {
  TensorShape out = *this;
  NPU_TRY(out.permute(p));
  return out;
}

Result<void> TensorShape::permute(std::span<const std::uint64_t> p) {
  std::size_t n = ndim();
  if (p.size() != n || !arith::is_permutation(p))
    return fail("{} cannot be permuted with permutaion {}", disp(*this),
                dbg(std::vector<std::uint64_t>(p.begin(), p.end())));
  // Every kind checks before it changes, so that a refusal leaves the shape as it was.
  return visit(
      [&](AxisMapKind auto& k) -> Result<void> {
        k.axis_size_map = NPU_TRY(transposed_sizes(*this, unwrap(to_axis_map()).permuted(p)));
        return {};
      },
      [&](UnlabeledShape& k) -> Result<void> {
        k.permute(p);
        return {};
      },
      [&](DynamicShape&) -> Result<void> { return fail("DynamicShape does not support permute"); },
      [&](ThreeListKind auto& k) -> Result<void> {
        const auto source = k;
        for (std::size_t j = 0; j < n; ++j)
          *three_list_entry(k, j) = *three_list_entry(source, p[j]);
        return {};
      },
      [&](AxisListKind auto& k) -> Result<void> {
        k.permute(p);
        return {};
      },
      [&](WrappedScalarShape&) -> Result<void> { return {}; });
}

// ---- conversions through the record
// ------------------------------------------------------------------

TensorShape LabeledShape::from_axis_map(const AxisMap& order, std::vector<std::uint64_t> sizes) {
  LabeledShape s;
  std::size_t n = std::min(order.len(), sizes.size());
  s.axis_size_map.inner.reserve(n);
  for (std::size_t i = 0; i < n; ++i) s.axis_size_map.insert(order[i], sizes[i]);
  return s;
}

Result<LabeledShape> LabeledShape::from_projection(Projection projection) {
  LabeledShape candidate;
  for (const AxisDesc& d : projection.axes)
    candidate.axis_size_map.insert(unwrap(axis_from_str(d.tag.label_text())), d.size);
  std::int64_t base = projection.base;
  StridedShape strided{std::move(projection.axes), 0};
  bool ok = base == 0;
  if (ok) {
    std::vector<std::uint64_t> expected = arith::row_major_strides(candidate.axis_size_map.sizes());
    std::vector<std::uint64_t> actual;
    for (const AxisDesc& d : strided.axes) actual.push_back(narrow<std::uint64_t>(d.stride));
    ok = actual == expected;
  }
  if (!ok) {
    strided.offset = base >= 0 ? static_cast<std::uint64_t>(base) : 0;
    return fail("{} cannot be converted to {} with given strides, offsets",
                dbg(TensorShape(strided)), dbg(TensorShape(candidate)));
  }
  return candidate;
}

Result<TaggedShape> TaggedShape::try_from_shape(const TensorShape& shape) {
  if (!shape.kind_info().original)
    return fail("cannot convert into OriginalShape from {}", disp(shape));
  return shape.to_tagged();
}

StridedShape TaggedShape::to_strided_shape(const TensorShape& shape) {
  return shape.visit(
      [](const ShapeKindIn<LabeledShape, UnlabeledShape, TaggedShape> auto& k) {
        return StridedShape::contiguous(k);
      },
      [](const StridedShape& k) { return k; },
      [&](const NonOriginalKind auto&) -> StridedShape {
        panic("cannot convert into OriginalShape from {}", disp(shape));
      });
}

// ---- lowered activations in fixed orders
// -----------------------------------------------------------

namespace {
Result<TensorShape> lowered(const AxisMap& order, std::initializer_list<std::uint64_t> sizes,
                            std::uint64_t partition_ndim) {
  LoweredActivationShape la = NPU_TRY(LoweredActivationShape::new_checked(
      AxisSizeMap::from_pairs(order.axes.keys(), std::span(sizes.begin(), sizes.size())),
      partition_ndim));
  return TensorShape(std::move(la));
}
}  // namespace

Result<TensorShape> TensorShape::lowered_activation_nhocochw(std::uint64_t n, std::uint64_t ho,
                                                             std::uint64_t co, std::uint64_t c,
                                                             std::uint64_t h, std::uint64_t w) {
  return lowered(nhocochw_axes(), {n, ho, co, c, h, w}, 3);
}
Result<TensorShape> TensorShape::lowered_activation_nhocohcw(std::uint64_t n, std::uint64_t ho,
                                                             std::uint64_t co, std::uint64_t h,
                                                             std::uint64_t c, std::uint64_t w) {
  return lowered(nhocohcw_axes(), {n, ho, co, h, c, w}, 3);
}
Result<TensorShape> TensorShape::lowered_activation_nhocohwc(std::uint64_t n, std::uint64_t ho,
                                                             std::uint64_t co, std::uint64_t h,
                                                             std::uint64_t w, std::uint64_t c) {
  return lowered(nhocohwc_axes(), {n, ho, co, h, w, c}, 3);
}
Result<TensorShape> TensorShape::lowered_activation_nhocowhc(std::uint64_t n, std::uint64_t ho,
                                                             std::uint64_t co, std::uint64_t w,
                                                             std::uint64_t h, std::uint64_t c) {
  return lowered(nhocowhc_axes(), {n, ho, co, w, h, c}, 3);
}
Result<TensorShape> TensorShape::lowered_activation_nhogocohcw(std::uint64_t n, std::uint64_t ho,
                                                               std::uint64_t go, std::uint64_t co,
                                                               std::uint64_t h, std::uint64_t c,
                                                               std::uint64_t w) {
  return lowered(nhogocohcw_axes(), {n, ho, go, co, h, c, w}, 4);
}
Result<TensorShape> TensorShape::lowered_activation_nhogocohwc(std::uint64_t n, std::uint64_t ho,
                                                               std::uint64_t go, std::uint64_t co,
                                                               std::uint64_t h, std::uint64_t w,
                                                               std::uint64_t c) {
  return lowered(nhogocohwc_axes(), {n, ho, go, co, h, w, c}, 4);
}

}  // namespace npu
