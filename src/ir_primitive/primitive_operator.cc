#include "ir_primitive/primitive_operator.h"

#include <algorithm>

#include "ir_common/shape/labeled_shape.h"
#include "utils/core/checked.h"
#include "utils/core/hash.h"
#include "utils/core/integer.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::prim {

namespace {

template <typename K>
concept UnitKind = PrimitiveKindRecord<K> && record::field_count<K>
== 0;

// Dimensions of Concat, Pad, Slice, Slide and Stride are looked up through a
// one-byte axis index: an axis must lie below 256 and below the rank.
std::size_t dim_position(const UnlabeledShape& shape, std::uint64_t axis) {
  if (axis > 255) panic("axis {} does not fit a one-byte axis index", axis);
  check_index(axis, shape.sizes.size());
  return static_cast<std::size_t>(axis);
}

const UnlabeledShape& input_at(std::span<const UnlabeledShape* const> inputs, std::size_t i) {
  check_index(i, inputs.size());
  return *inputs[i];
}

struct OutputShape {
  std::span<const UnlabeledShape* const> inputs;

  const UnlabeledShape& first() const { return input_at(inputs, 0); }

  // The kinds without attributes keep the first shape; no broadcasting is
  // computed, also for the two-operand kinds.
  Result<UnlabeledShape> operator()(const UnitKind auto&) const { return first(); }

  Result<UnlabeledShape> operator()(const Concat& k) const {
    UnlabeledShape out = first();
    std::size_t at = dim_position(out, k.axis);
    std::uint64_t sum = 0;
    for (const UnlabeledShape* s : inputs)
      sum = checked_add(sum, s->sizes[dim_position(*s, k.axis)]);
    out.sizes[at] = sum;
    return out;
  }

  Result<UnlabeledShape> operator()(const Gather& k) const {
    const UnlabeledShape& data = first();
    const UnlabeledShape& indices = input_at(inputs, 1);
    const std::size_t rank = data.sizes.size();
    const std::uint64_t after = checked_add<std::uint64_t>(k.axis, 1);
    std::vector<std::uint64_t> sizes(data.sizes.begin(),
                                     data.sizes.begin() + std::min<std::uint64_t>(k.axis, rank));
    sizes.insert(sizes.end(), indices.sizes.begin(), indices.sizes.end());
    if (after < rank) sizes.insert(sizes.end(), data.sizes.begin() + after, data.sizes.end());
    return UnlabeledShape(std::move(sizes));
  }

  Result<UnlabeledShape> operator()(const Pad& k) const {
    UnlabeledShape out = first();
    std::uint64_t& d = out.sizes[dim_position(out, k.axis)];
    d = checked_add(d, checked_add(k.left, k.right));
    return out;
  }

  Result<UnlabeledShape> operator()(const Permute& k) const {
    UnlabeledShape out = first();
    out.permute(k.permutation);
    return out;
  }

  Result<UnlabeledShape> operator()(const Reduce& k) const {
    UnlabeledShape out = first();
    std::vector<std::uint64_t> axes = k.axes;
    std::sort(axes.begin(), axes.end());
    for (auto it = axes.rbegin(); it != axes.rend(); ++it) {
      if (*it >= out.sizes.size()) return fail("axis out of range");
      out.sizes.erase(out.sizes.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    return out;
  }

  Result<UnlabeledShape> operator()(const Reshape& k) const {
    std::uint64_t volume = 1;
    for (std::uint64_t d : first().sizes) volume = checked_mul(volume, d);
    // The product of the given sizes; a 0 among them leaves a -1 without a
    // divisor.
    std::uint64_t known = 1;
    for (std::int64_t s : k.sizes) {
      if (s < -1) panic("invalid reshape size {} in {}", s, dbg(k.sizes));
      if (s >= 0) known = checked_mul(known, static_cast<std::uint64_t>(s));
    }
    std::vector<std::uint64_t> sizes;
    sizes.reserve(k.sizes.size());
    for (std::int64_t s : k.sizes) {
      if (s != -1) {
        sizes.push_back(static_cast<std::uint64_t>(s));
        continue;
      }
      if (checked_rem(volume, known) != 0)
        panic("cannot reshape a volume of {} into {}", volume, dbg(k.sizes));
      sizes.push_back(volume / known);
    }
    return UnlabeledShape(std::move(sizes));
  }

  Result<UnlabeledShape> operator()(const Slice& k) const {
    UnlabeledShape out = first();
    std::uint64_t& d = out.sizes[dim_position(out, k.axis)];
    const std::int64_t len = narrow<std::int64_t>(d);
    auto [begin, end] = utils::resolve_slice_bounds(k.start, k.end, len);
    d = static_cast<std::uint64_t>(end - begin);
    return out;
  }

  Result<UnlabeledShape> operator()(const Slide& k) const {
    UnlabeledShape out = first();
    std::size_t at = dim_position(out, k.axis);
    out.sizes[at] = checked_add<std::uint64_t>(checked_sub(out.sizes[at], k.window), 1);
    out.sizes.insert(out.sizes.begin() + static_cast<std::ptrdiff_t>(at) + 1, k.window);
    return out;
  }

  Result<UnlabeledShape> operator()(const Stride& k) const {
    UnlabeledShape out = first();
    std::uint64_t& d = out.sizes[dim_position(out, k.axis)];
    // A negative step counts by its magnitude.
    const std::uint64_t s = k.step < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(k.step)
                                       : static_cast<std::uint64_t>(k.step);
    d = checked_add(d, checked_sub<std::uint64_t>(s, 1)) / s;
    return out;
  }

  Result<UnlabeledShape> operator()(const Tile& k) const {
    UnlabeledShape out = first();
    if (k.axis > out.sizes.size())
      panic("tile axis {} is beyond the rank {} of {}", k.axis, out.sizes.size(), dbg(out));
    out.sizes.insert(out.sizes.begin() + static_cast<std::ptrdiff_t>(k.axis), k.size);
    return out;
  }
};

struct Display {
  std::string& out;

  void operator()(const UnitKind auto& k) const {
    out += std::remove_cvref_t<decltype(k)>::npu_record_name;
  }
  void operator()(const Concat& k) const { out += fmt::format("Concat\n axis: {}", k.axis); }
  void operator()(const Gather& k) const { out += fmt::format("Gather\n axis: {}", k.axis); }
  void operator()(const Pad& k) const {
    out += fmt::format("Pad\n axis: {} (left:({}) + right({}))", k.axis, k.left, k.right);
  }
  void operator()(const Permute& k) const {
    out += "Permute\n";
    write_debug(out, k.permutation);
  }
  void operator()(const Reduce& k) const {
    out += "Reduce with ";
    out += record::enum_name(k.op_kind);
    out += '\n';
    write_debug(out, k.axes);
  }
  void operator()(const Reshape&) const { out += "Reshape"; }
  void operator()(const Slice& k) const {
    out += fmt::format("Slice\n axis: {}, start: {}, end: {}", k.axis, dbg(k.start), dbg(k.end));
  }
  void operator()(const Slide& k) const {
    out += fmt::format("Slide\n axis: {}, window: {}", k.axis, k.window);
  }
  void operator()(const Stride& k) const {
    out += fmt::format("Stride\n axis: {}, step: {}", k.axis, k.step);
  }
  void operator()(const Tile& k) const {
    out += fmt::format("Tile\n axis: {}, size: {}", k.axis, k.size);
  }
};

}  // namespace

Result<UnlabeledShape> PrimitiveOperator::output_shape(
    std::span<const UnlabeledShape* const> inputs) const {
  return std::visit(OutputShape{inputs}, kind);
}

PrimitiveOperator::PrimitiveOperator() = default;
PrimitiveOperator::PrimitiveOperator(const PrimitiveOperator& other) = default;
PrimitiveOperator::PrimitiveOperator(PrimitiveOperator&& other) noexcept = default;
PrimitiveOperator& PrimitiveOperator::operator=(const PrimitiveOperator& other) = default;
PrimitiveOperator& PrimitiveOperator::operator=(PrimitiveOperator&& other) noexcept = default;
PrimitiveOperator::~PrimitiveOperator() = default;

void PrimitiveOperator::write_debug_text(std::string& out, const PrimitiveOperator& op) {
  npu::write_debug(out, op.kind);
}

void PrimitiveOperator::write_display_text(std::string& out, const PrimitiveOperator& op) {
  std::visit(Display{out}, op.kind);
}

std::uint64_t PrimitiveOperator::hash(const PrimitiveOperator& op) {
  return hash_value(op.kind);
}

std::uint64_t PrimitiveOperator::stored_size(const PrimitiveOperator& op) {
  return stored::stored_size(op.kind);
}

void PrimitiveOperator::write(stored::Writer& w, const PrimitiveOperator& op) {
  stored::write(w, op.kind);
}

void PrimitiveOperator::read(stored::Reader& r, PrimitiveOperator& op) {
  stored::read(r, op.kind);
}

}  // namespace npu::prim
