#include "ir_common/shape/tensor_shape.h"

#include <algorithm>
#include <concepts>

#include "config/global_config.h"
#include "ir_common/axis/arith.h"
#include "utils/core/checked.h"

namespace npu {

namespace {

template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

// The five kinds that hold an axis size map.
template <typename K>
concept AxisMapKind = std::same_as<decltype(K::axis_size_map), AxisSizeMap>;
// The three kinds whose axes are counted partitioning, in-slice, then tail.
template <typename K>
concept ThreeListKind = std::same_as<K, ProjectionShape> || std::same_as<K, BufferShape> ||
    std::same_as<K, BufferStridedShape>;
template <typename K>
concept AxisListKind = std::same_as<K, TaggedShape> || std::same_as<K, StridedShape>;

template <typename K>
auto& lists_of(K& k, int i) {
  using Kind = std::remove_const_t<K>;
  if constexpr (std::same_as<Kind, BufferShape>) {
    return i == 0 ? k.partitioning_shape : i == 1 ? k.in_slice_shape : k.tail_shape;
  } else {
    return i == 0 ? k.partitioning_shape.axes : i == 1 ? k.in_slice_shape.axes : k.tail_shape.axes;
  }
}

template <typename K>
auto& list_of(K& k) {
  if constexpr (std::same_as<std::remove_const_t<K>, TaggedShape>) {
    return k.entries;
  } else {
    return k.axes;
  }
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

[[noreturn]] void no_axis_size_map() {
  panic("AxisSizeMap cannot be retreived");
}

[[noreturn]] void not_implemented(std::string_view what) {
  panic("not implemented: {}", what);
}

Error coercion_error(const TensorShape& s, std::string_view what) {
  return Error(fmt::format("tensor shape({}) should be {}.", disp(s), what));
}

template <typename K, typename S>
auto coerce(S& shape, std::string_view what) -> Result<decltype(shape.template get_if<K>())> {
  if (auto* k = shape.template get_if<K>()) return k;
  return std::unexpected(coercion_error(shape, what));
}

std::uint64_t num_slices() {
  return config::global_config().num_slices;
}

}  // namespace

std::string_view TensorShape::kind_name() const {
  return std::visit([](const auto& k) { return std::decay_t<decltype(k)>::npu_record_name; }, kind);
}

void write_shape_display(std::string& out, const TensorShape& s) {
  std::visit([&](const auto& k) { write_display(out, k); }, s.kind);
}

void write_shape_debug(std::string& out, const TensorShape& s) {
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        out += K::npu_record_name;
        if constexpr (!std::same_as<K, WrappedScalarShape>) {
          out += " { inner: ";
          write_debug(out, k);
          out += " }";
        }
      },
      s.kind);
}

// ---- coercions ----------------------------------------------------------------------------------

Result<const LabeledShape*> TensorShape::as_labeled() const {
  return coerce<LabeledShape>(*this, "a labeled shape");
}
Result<const UnlabeledShape*> TensorShape::as_unlabeled() const {
  if (get_if<DynamicShape>()) return fail("DynamicShape does not support as_unlabeled");
  return coerce<UnlabeledShape>(*this, "an unlabeled shape");
}
Result<const LoweredActivationShape*> TensorShape::as_lowered_activation() const {
  return coerce<LoweredActivationShape>(*this, "a lowered activation");
}
Result<const LoweredFilterShape*> TensorShape::as_lowered_filter() const {
  return coerce<LoweredFilterShape>(*this, "a lowered filter");
}
Result<const LoweredBiasShape*> TensorShape::as_lowered_bias() const {
  return coerce<LoweredBiasShape>(*this, "a lowered bias");
}
Result<const LoweredTableShape*> TensorShape::as_lowered_table() const {
  return coerce<LoweredTableShape>(*this, "a lowered table");
}
Result<const ProjectionShape*> TensorShape::as_projection() const {
  return coerce<ProjectionShape>(*this, "a projection");
}
Result<const StridedShape*> TensorShape::as_strided() const {
  return coerce<StridedShape>(*this, "a strided");
}
Result<const BufferShape*> TensorShape::as_buffer_shape() const {
  return coerce<BufferShape>(*this, "a buffer shape");
}
Result<const TaggedShape*> TensorShape::as_tagged() const {
  return coerce<TaggedShape>(*this, "a tagged shape");
}
Result<const BufferStridedShape*> TensorShape::as_buffer_strided() const {
  return coerce<BufferStridedShape>(*this, "a buffer strided shape");
}
Result<StridedShape*> TensorShape::as_strided_mut() {
  return coerce<StridedShape>(*this, "a strided");
}
Result<LoweredActivationShape*> TensorShape::as_lowered_activation_mut() {
  return coerce<LoweredActivationShape>(*this, "a lowered activation");
}
Result<LoweredBiasShape*> TensorShape::as_lowered_bias_mut() {
  return coerce<LoweredBiasShape>(*this, "a lowered bias");
}
Result<ProjectionShape*> TensorShape::as_projection_mut() {
  return coerce<ProjectionShape>(*this, "a projection");
}
Result<BufferShape*> TensorShape::as_buffer_shape_mut() {
  return coerce<BufferShape>(*this, "a buffer shape");
}

namespace {
template <typename K>
Result<K> take(TensorShape&& s, std::string_view what) {
  if (auto* k = s.get_if<K>()) return std::move(*k);
  return std::unexpected(coercion_error(s, what));
}
}  // namespace

Result<LabeledShape> TensorShape::into_labeled() && {
  return take<LabeledShape>(std::move(*this), "a labeled shape");
}
Result<LoweredActivationShape> TensorShape::into_lowered_activation() && {
  return take<LoweredActivationShape>(std::move(*this), "a lowered activation");
}
Result<LoweredFilterShape> TensorShape::into_lowered_filter() && {
  return take<LoweredFilterShape>(std::move(*this), "a lowered filter");
}
Result<LoweredBiasShape> TensorShape::into_lowered_bias() && {
  return take<LoweredBiasShape>(std::move(*this), "a lowered bias");
}

bool TensorShape::is_rank4_labeled() const {
  const auto* l = get_if<LabeledShape>();
  return l != nullptr && l->axis_size_map.len() == 4;
}

Result<TaggedShape> TensorShape::to_tagged() const {
  return std::visit(
      [&](const auto& k) -> Result<TaggedShape> {
        using K = std::decay_t<decltype(k)>;
        TaggedShape t;
        if constexpr (std::same_as<K, LabeledShape>) {
          for (const auto& [a, size] : k.axis_size_map) t.entries.emplace_back(tag_of(a), size);
        } else if constexpr (std::same_as<K, UnlabeledShape>) {
          for (std::size_t i = 0; i < k.sizes.size(); ++i)
            t.entries.emplace_back(tag_label_stride(AxisTagLabel::from_number(i), 1), k.sizes[i]);
        } else if constexpr (std::same_as<K, ProjectionShape> || std::same_as<K, BufferShape>) {
          for (int i = 0; i < 3; ++i)
            for (const auto& e : lists_of(k, i)) t.entries.emplace_back(e.tag, e.size);
        } else if constexpr (std::same_as<K, TaggedShape>) {
          t = k;
        } else if constexpr (std::same_as<K, StridedShape>) {
          for (const AxisDesc& d : k.axes) t.entries.emplace_back(d.tag, d.size);
        } else {
          return fail("tensor shape({}) can not be converted into tagged shape.", disp(*this));
        }
        return t;
      },
      kind);
}

std::optional<BufferShape> TensorShape::to_buffer_shape() const {
  if (const auto* la = get_if<LoweredActivationShape>()) return la->to_buffer_shape();
  if (const auto* b = get_if<BufferShape>()) return *b;
  if (const auto* p = get_if<ProjectionShape>()) return p->to_axis_lists();
  return std::nullopt;
}

// ---- sizes and volumes ------------------------------------------------------------------------

std::size_t TensorShape::ndim() const {
  return std::visit(Overloaded{
                        [](const AxisMapKind auto& k) { return k.axis_size_map.len(); },
                        [](const UnlabeledShape& k) { return k.sizes.size(); },
                        [](const DynamicShape& k) { return k.ndim(); },
                        [](const ThreeListKind auto& k) { return three_list_ndim(k); },
                        [](const AxisListKind auto& k) { return list_of(k).size(); },
                        [](const WrappedScalarShape&) { return std::size_t{0}; },
                    },
                    kind);
}

std::vector<std::uint64_t> TensorShape::sizes() const {
  return std::visit(Overloaded{
                        [](const LoweredActivationShape& k) { return k.aligned_sizes(); },
                        [](const AxisMapKind auto& k) { return k.axis_size_map.sizes(); },
                        [](const UnlabeledShape& k) { return k.sizes; },
                        [](const DynamicShape& k) {
                          if (!k.is_determined())
                            panic("Undetermined DynamicShape does not have sizes.");
                          return k.sizes();
                        },
                        [](const BufferStridedShape&) -> std::vector<std::uint64_t> {
                          not_implemented("sizes of BufferStridedShape");
                        },
                        [](const ThreeListKind auto& k) {
                          std::vector<std::uint64_t> out;
                          for (int i = 0; i < 3; ++i)
                            for (const auto& e : lists_of(k, i)) out.push_back(e.size);
                          return out;
                        },
                        [](const AxisListKind auto& k) {
                          std::vector<std::uint64_t> out;
                          for (const auto& e : list_of(k)) out.push_back(e.size);
                          return out;
                        },
                        [](const WrappedScalarShape&) { return std::vector<std::uint64_t>(); },
                    },
                    kind);
}

std::vector<std::uint64_t> TensorShape::unaligned_sizes() const {
  if (const auto* la = get_if<LoweredActivationShape>()) return la->unaligned_sizes();
  if (const auto* b = get_if<BufferStridedShape>()) {
    std::vector<std::uint64_t> out;
    for (int i = 0; i < 3; ++i)
      for (const auto& e : lists_of(*b, i)) out.push_back(e.size);
    return out;
  }
  return sizes();
}

std::uint64_t TensorShape::volume() const {
  auto product_of = [](const auto& list) {
    std::uint64_t v = 1;
    for (const auto& e : list) v = checked_mul(v, e.size);
    return v;
  };
  return std::visit(Overloaded{
                        [](const AxisMapKind auto& k) { return k.axis_size_map.volume(); },
                        [](const UnlabeledShape& k) { return arith::product(k.sizes); },
                        [](const DynamicShape& k) { return arith::product(k.sizes()); },
                        [&](const ThreeListKind auto& k) {
                          return checked_mul(
                              checked_mul(product_of(lists_of(k, 0)), product_of(lists_of(k, 1))),
                              product_of(lists_of(k, 2)));
                        },
                        [&](const AxisListKind auto& k) { return product_of(list_of(k)); },
                        [](const WrappedScalarShape&) { return std::uint64_t{1}; },
                    },
                    kind);
}

std::uint64_t TensorShape::aligned_volume() const {
  return std::visit(Overloaded{
                        [](const LoweredActivationShape& k) { return k.aligned_volume(1); },
                        [](const ProjectionShape& k) { return k.aligned_volume(); },
                        [](const BufferShape& k) { return k.aligned_volume(); },
                        [](const StridedShape& k) { return k.memory_span(); },
                        [](const BufferStridedShape& k) { return k.memory_span(); },
                        [](const WrappedScalarShape&) { return std::uint64_t{1}; },
                        [this](const auto&) { return volume(); },
                    },
                    kind);
}

bool TensorShape::needs_tensor_alignment() const {
  return !(get_if<LabeledShape>() != nullptr || get_if<TaggedShape>() != nullptr ||
           get_if<StridedShape>() != nullptr || get_if<WrappedScalarShape>() != nullptr);
}

std::optional<std::uint64_t> TensorShape::slice_volume() const {
  if (const auto* la = get_if<LoweredActivationShape>()) return la->slice_volume();
  if (const auto* p = get_if<ProjectionShape>()) return p->slice_volume();
  if (const auto* b = get_if<BufferShape>()) return b->slice_volume();
  return std::nullopt;
}

std::size_t TensorShape::partitioning_ndim() const {
  if (const auto* p = get_if<ProjectionShape>()) return p->partitioning_shape.axes.size();
  if (const auto* b = get_if<BufferShape>()) return b->partitioning_shape.size();
  if (get_if<TaggedShape>() || get_if<StridedShape>()) return 0;
  not_implemented("partitioning_ndim");
}

std::uint64_t& TensorShape::index_mut(std::uint8_t position) {
  return std::visit(Overloaded{
                        [&](AxisMapKind auto& k) -> std::uint64_t& {
                          check_index(position, k.axis_size_map.len());
                          return k.axis_size_map.inner.at_position(position).second;
                        },
                        [&](UnlabeledShape& k) -> std::uint64_t& {
                          check_index(position, k.sizes.size());
                          return k.sizes[position];
                        },
                        [&](DynamicShape&) -> std::uint64_t& {
                          panic("DynamicShape does not support index_mut");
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
                        },
                        [&](WrappedScalarShape&) -> std::uint64_t& {
                          panic("WrappedScalarShape does not support index_mut");
                        },
                    },
                    kind);
}

const std::uint64_t& TensorShape::index(std::uint8_t position) const {
  if (get_if<DynamicShape>()) panic("DynamicShape does not support index");
  if (get_if<WrappedScalarShape>()) panic("WrappedScalarShape does not support index");
  return const_cast<TensorShape*>(this)->index_mut(position);
}

std::optional<std::uint64_t> TensorShape::get_size(std::uint8_t position) const {
  if (const auto* la = get_if<LoweredActivationShape>()) {
    Axis a = unwrap(la->axis_size_map.axis_set().get_index(AxisIndex(position)));
    return *la->axis_size_map.find(a);
  }
  return index(position);
}

Result<std::uint64_t> TensorShape::size_at(std::uint8_t position) const {
  std::vector<std::uint64_t> s = sizes();
  check_index(position, s.size());
  return s[position];
}

Result<std::uint64_t*> TensorShape::size_at_mut(std::uint8_t position) {
  return std::visit(Overloaded{
                        [&](AxisMapKind auto& k) -> Result<std::uint64_t*> {
                          if (position >= k.axis_size_map.len())
                            return fail("Index#{} does not exist in {}.", position,
                                        disp(k.axis_size_map));
                          return &k.axis_size_map.inner.at_position(position).second;
                        },
                        [&](UnlabeledShape& k) -> Result<std::uint64_t*> {
                          if (position >= k.sizes.size()) return fail("{} out of range", position);
                          return &k.sizes[position];
                        },
                        [&](DynamicShape& k) -> Result<std::uint64_t*> {
                          auto* d = std::get_if<Determined>(&k.value);
                          if (d == nullptr)
                            return fail("cannot access undetermined dynamic shape by index");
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
                        },
                    },
                    kind);
}

std::uint64_t TensorShape::size_from_innermost(std::uint64_t i) const {
  std::vector<std::uint64_t> s = sizes();
  std::uint64_t position = checked_sub(checked_sub<std::uint64_t>(s.size(), 1), i);
  return s[static_cast<std::size_t>(position)];
}

std::vector<std::uint64_t> TensorShape::strides() const {
  if (get_if<ProjectionShape>())
    return ProjectionShape::from_buffer_shape(*to_buffer_shape()).strides();
  if (const auto* s = get_if<StridedShape>()) return s->memory_view().strides;
  if (get_if<BufferStridedShape>()) not_implemented("sizes of BufferStridedShape");
  return arith::row_major_strides(sizes());
}

ArrayLayout TensorShape::array_view() const {
  auto packed = [](const BufferShape& b) {
    ProjectionShape p = ProjectionShape::from_buffer_shape(b);
    ArrayLayout v;
    for (const AxisDesc& d : p.all_axes()) v.sizes.push_back(d.size);
    v.strides = p.strides();
    return v;
  };
  if (const auto* p = get_if<ProjectionShape>()) return packed(p->to_axis_lists());
  if (const auto* b = get_if<BufferShape>()) return packed(*b);
  if (const auto* s = get_if<StridedShape>()) return s->memory_view();
  if (const auto* bs = get_if<BufferStridedShape>()) return bs->array_view();
  ArrayLayout v;
  v.sizes = unaligned_sizes();
  v.strides = arith::row_major_strides(sizes());
  return v;
}

Result<ArrayLayout> TensorShape::aligned_stride_shape() const {
  if (get_if<ProjectionShape>())
    return fail("ProjectionShape does not support aligned stride shape.");
  if (get_if<StridedShape>())
    return fail(
        "StridedShape does not support alinged stride shape for now. Consider to support this.");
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
  if (const auto* p = get_if<ProjectionShape>())
    return {position, p->axis_at(AxisIndex(position)).size};
  return {position, index(position)};
}

// ---- axes by letter and tag --------------------------------------------------------------------

const AxisSizeMap& TensorShape::axis_size_map() const {
  return const_cast<TensorShape*>(this)->axis_size_map_mut();
}

AxisSizeMap& TensorShape::axis_size_map_mut() {
  return std::visit(Overloaded{
                        [](AxisMapKind auto& k) -> AxisSizeMap& { return k.axis_size_map; },
                        [](auto&) -> AxisSizeMap& { no_axis_size_map(); },
                    },
                    kind);
}

std::vector<std::pair<Axis, std::uint64_t>> TensorShape::axis_size_entries() const {
  return axis_size_map().inner.entries();
}

Result<AxisMap> TensorShape::to_axis_map() const {
  return std::visit(
      Overloaded{
          [](const AxisMapKind auto& k) -> Result<AxisMap> { return k.axis_size_map.axis_set(); },
          [](const StridedShape& k) -> Result<AxisMap> {
            AxisMap m;
            for (const AxisDesc& d : k.axes)
              m.axes.insert(unwrap(axis_from_str(d.tag.label_text())));
            return m;
          },
          [](const auto&) -> Result<AxisMap> { return fail("AxisSizeMap cannot be retreived"); },
      },
      kind);
}

namespace {

// The first axis of a strided shape tagged Label with the letter's text.
const AxisDesc* strided_label_axis(const StridedShape& s, Axis a) {
  for (const AxisDesc& d : s.axes)
    if (d.tag.is_label() && d.tag.label_text() == axis_text(a)) return &d;
  return nullptr;
}

}  // namespace

Result<std::uint64_t> TensorShape::axis_size(Axis a) const {
  if (const auto* s = get_if<StridedShape>()) {
    if (const AxisDesc* d = strided_label_axis(*s, a)) return d->size;
    return fail("{} does not exist in {}.", dbg(a), disp(*this));
  }
  if (auto size = axis_size_map().find(a)) return *size;
  return fail("{} does not exist in {}.", dbg(a), disp(*this));
}

Result<std::uint64_t*> TensorShape::axis_size_mut(Axis a) {
  if (auto* s = get_if<StridedShape>()) {
    if (const AxisDesc* d = strided_label_axis(*s, a)) return &const_cast<AxisDesc*>(d)->size;
    return fail("{} does not exist.", dbg(a));
  }
  if (std::uint64_t* size = axis_size_map_mut().inner.find(a)) return size;
  return fail("{} does not exist.", dbg(a));
}

const std::uint64_t& TensorShape::index_by_axis(Axis a) const {
  if (const auto* s = get_if<StridedShape>()) {
    for (const AxisDesc& d : s->axes) {
      if (d.tag.is_none()) continue;
      auto parsed = axis_from_str(d.tag.label_text());
      if (parsed && *parsed == a) return d.size;
    }
    panic("there is no `{}` in {}", disp(a), disp(*this));
  }
  if (const std::uint64_t* size = axis_size_map().inner.find(a)) return *size;
  panic("there is no `{}` in {}", disp(a), disp(*this));
}

Result<AxisIndex> TensorShape::axis_index(Axis a) const {
  auto m = to_axis_map();
  if (!m) return std::unexpected(m.error());
  std::size_t i = m->axes.position(a);
  if (i == m->len()) return fail("{} does not exist in {}.", dbg(a), disp(*this));
  return AxisIndex(static_cast<std::uint8_t>(i));
}

Result<Axis> TensorShape::axis_at(std::uint8_t position) const {
  auto m = to_axis_map();
  if (!m) return std::unexpected(m.error());
  check_index(position, m->len());
  return (*m)[position];
}

Result<Axis> TensorShape::innermost_axis() const {
  auto m = to_axis_map();
  if (!m) return std::unexpected(m.error());
  return (*m)[checked_sub<std::size_t>(m->len(), 1)];
}

std::vector<AxisTag*> TensorShape::iter_tags_mut() {
  return std::visit(Overloaded{
                        [](ProjectionShape& k) {
                          std::vector<AxisTag*> out;
                          for (int i = 0; i < 3; ++i)
                            for (auto& e : lists_of(k, i)) out.push_back(&e.tag);
                          return out;
                        },
                        [](BufferShape& k) {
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
                        [](auto&) -> std::vector<AxisTag*> { not_implemented("iter_tags"); },
                    },
                    kind);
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
  return std::visit(Overloaded{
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
                        [&](const AxisMapKind auto&) -> Result<std::size_t> {
                          auto a = axis_from_str(tag.label_text());
                          if (!a) return std::unexpected(a.error());
                          auto i = axis_index(*a);
                          if (!i) return std::unexpected(i.error());
                          return i->index();
                        },
                        [&](const StridedShape&) -> Result<std::size_t> {
                          auto a = axis_from_str(tag.label_text());
                          if (!a) return std::unexpected(a.error());
                          auto i = axis_index(*a);
                          if (!i) return std::unexpected(i.error());
                          return i->index();
                        },
                        [&](const auto&) -> Result<std::size_t> {
                          return fail("indexing by tag not allowed for {}", disp(*this));
                        },
                    },
                    kind);
}

Result<std::size_t> TensorShape::slice_outermost_axis() const {
  if (const auto* la = get_if<LoweredActivationShape>())
    return static_cast<std::size_t>(la->partition_ndim);
  std::uint64_t slices = num_slices();
  std::uint64_t p = 1;
  std::size_t n = ndim();
  for (std::size_t i = 0; i < n; ++i) {
    if (p == slices) return i;
    p = checked_mul(p, index_and_size(static_cast<std::uint8_t>(i)).second);
  }
  return fail("cannot find slice_outermost_axis in {}", disp(*this));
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

Result<void> TensorShape::set_tail_shape_alignment(std::uint64_t alignment) {
  return std::visit(Overloaded{
                        [&](LoweredActivationShape& k) -> Result<void> {
                          k.last_dim_alignment = alignment;
                          return {};
                        },
                        [&](ThreeListKind auto& k) -> Result<void> {
                          k.tail_shape_alignment = alignment;
                          return {};
                        },
                        [&](auto&) -> Result<void> {
                          return fail("Given shape({}) does not have tail shape alignment.",
                                      dbg(*this));
                        },
                    },
                    kind);
}

bool TensorShape::is_mac_aligned_single_batch() const {
  auto m = to_axis_map();
  if (!m || *m != nhcw_axes()) return false;
  std::uint64_t mac = config::global_config().mac_width;
  return *axis_size(Axis::Batch) == 1 && checked_rem(*axis_size(Axis::Width), mac) == 0;
}

Result<void> TensorShape::validate_lowering(const TensorShape& target) const {
  bool suitable = get_if<LabeledShape>() || get_if<UnlabeledShape>() || get_if<TaggedShape>() ||
                  get_if<StridedShape>();
  if (!suitable) return fail("original shape({}) is not suitable shape for lowering.", disp(*this));
  if (const auto* la = target.get_if<LoweredActivationShape>()) {
    if (get_if<UnlabeledShape>() || get_if<TaggedShape>())
      return fail("cannot lower unlabeled tensor into LoweredActivationShape");
    if (auto n = axis_size(Axis::Batch)) {
      std::uint64_t target_n = la->batch();
      if (target_n != *n) return fail("target batch: {} ==  orig batch: {}", target_n, *n);
    }
    auto h = axis_size(Axis::Height);
    if (!h) return std::unexpected(h.error());
    if (!(la->total_height() >= *h)) return fail("target h: {} >= h: {}", la->total_height(), *h);
    auto c = axis_size(Axis::Channel);
    if (!c) return std::unexpected(c.error());
    if (!(la->total_channel() >= *c)) return fail("target c: {} >= c: {}", la->total_channel(), *c);
    return {};
  }
  if (const auto* p = target.get_if<ProjectionShape>()) {
    std::vector<AxisTagSize> covers = collect_sorted_axes(*p);
    auto original = TaggedShape::try_from_shape(*this);
    if (!original) return std::unexpected(original.error());
    for (const AxisTagSize& e : original->entries) {
      if (e.size == 1) continue;
      bool covered = std::any_of(covers.begin(), covers.end(), [&](const AxisTagSize& c) {
        if (c.size < e.size || c.tag.value.index() != e.tag.value.index()) return false;
        if (e.tag.is_label()) return c.tag.label_text() == e.tag.label_text();
        if (e.tag.is_label_stride()) return c.tag == e.tag;
        return true;
      });
      if (!covered)
        return fail("lowered shape({}) should cover original shape({})", dbg(TaggedShape(covers)),
                    dbg(*original));
    }
    return {};
  }
  return fail("unsupported lowering target shape: {}", disp(target));
}

// ---- reordering and resizing
// -----------------------------------------------------------------------

Result<TensorShape> TensorShape::transpose_to(const AxisMap& target) const {
  if (ndim() != target.len()) return fail("{} cannot be transposed {}", disp(*this), disp(target));
  AxisSizeMap m;
  m.inner.reserve(target.len());
  for (Axis a : target) {
    auto size = axis_size(a);
    if (!size) return std::unexpected(size.error());
    m.insert(a, *size);
  }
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
  if (auto* p = get_if<ProjectionShape>()) {
    p->slice_axis(slice->axis.index(), slice->start, slice->length);
    return;
  }
  index_mut(slice->axis.value) = slice->length;
}

Result<TensorShape> TensorShape::permuted(std::span<const std::uint64_t> p) const {
  std::size_t n = ndim();
  if (p.size() != n || !arith::is_permutation(p))
    return fail("{} cannot be permuted with permutaion {}", disp(*this),
                dbg(std::vector<std::uint64_t>(p.begin(), p.end())));
  return std::visit(Overloaded{
                        [&](const AxisMapKind auto&) -> Result<TensorShape> {
                          return transpose_to(unwrap(to_axis_map()).permuted(p));
                        },
                        [&](const UnlabeledShape& k) -> Result<TensorShape> {
                          UnlabeledShape out = k;
                          out.permute(p);
                          return TensorShape(std::move(out));
                        },
                        [&](const DynamicShape&) -> Result<TensorShape> {
                          return fail("DynamicShape does not support permute");
                        },
                        [&](const ThreeListKind auto& k) -> Result<TensorShape> {
                          auto out = k;
                          for (std::size_t j = 0; j < n; ++j)
                            *three_list_entry(out, j) = *three_list_entry(k, p[j]);
                          return TensorShape(std::move(out));
                        },
                        [&](const TaggedShape& k) -> Result<TensorShape> {
                          TaggedShape out = k;
                          out.permute(p);
                          return TensorShape(std::move(out));
                        },
                        [&](const StridedShape& k) -> Result<TensorShape> {
                          StridedShape out = k;
                          out.permute(p);
                          return TensorShape(std::move(out));
                        },
                        [&](const WrappedScalarShape&) -> Result<TensorShape> { return *this; },
                    },
                    kind);
}

Result<void> TensorShape::permute(std::span<const std::uint64_t> p) {
  auto r = permuted(p);
  if (!r) return std::unexpected(r.error());
  *this = *std::move(r);
  return {};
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
  bool plain = shape.get_if<LabeledShape>() || shape.get_if<UnlabeledShape>() ||
               shape.get_if<TaggedShape>() || shape.get_if<StridedShape>();
  if (!plain) return fail("cannot convert into OriginalShape from {}", disp(shape));
  return shape.to_tagged();
}

StridedShape TaggedShape::to_strided_shape(const TensorShape& shape) {
  if (const auto* l = shape.get_if<LabeledShape>()) return StridedShape::contiguous(*l);
  if (const auto* u = shape.get_if<UnlabeledShape>()) return StridedShape::contiguous(*u);
  if (const auto* t = shape.get_if<TaggedShape>()) return StridedShape::contiguous(*t);
  if (const auto* s = shape.get_if<StridedShape>()) return *s;
  panic("cannot convert into OriginalShape from {}", disp(shape));
}

// ---- lowered activations in fixed orders
// -----------------------------------------------------------

namespace {
Result<TensorShape> lowered(const AxisMap& order, std::initializer_list<std::uint64_t> sizes,
                            std::uint64_t partition_ndim) {
  auto la = LoweredActivationShape::new_checked(
      AxisSizeMap::from_pairs(order.axes.keys(), std::span(sizes.begin(), sizes.size())),
      partition_ndim);
  if (!la) return std::unexpected(la.error());
  return TensorShape(*std::move(la));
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
