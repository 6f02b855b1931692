#include "ir_common/axis/axis.h"

#include <unordered_set>

#include "utils/core/checked.h"

namespace npu {

namespace {
constexpr std::string_view kAxisTexts[] = {"W", "H", "C", "N", "G", "Wo", "Ho", "Co", "No", "Go"};
}  // namespace

std::string_view axis_text(Axis a) {
  return kAxisTexts[static_cast<std::size_t>(a)];
}

Result<Axis> axis_from_str(std::string_view t) {
  if (t.size() == 3) {
    if (t == "H/o") return Axis::HeightOuter;
    if (t == "H/i") return Axis::Height;
    if (t == "C/o") return Axis::ChannelOuter;
    if (t == "C/i") return Axis::Channel;
  } else if (t.size() == 1) {
    switch (t[0]) {
      case 'W':
        return Axis::Width;
      case 'H':
        return Axis::Height;
      case 'C':
        return Axis::Channel;
      case 'N':
        return Axis::Batch;
      case 'G':
        return Axis::GroupOuter;
      default:
        break;
    }
  } else if (t.size() == 2) {
    if (t == "Wo") return Axis::WidthOuter;
    if (t == "Ho") return Axis::HeightOuter;
    if (t == "Co") return Axis::ChannelOuter;
    if (t == "No") return Axis::BatchOuter;
    if (t == "Go") return Axis::GroupOuter;
  }
  return fail("Invalid axis string: {}", t);
}

std::optional<Axis> axis_outer(Axis a) {
  auto n = static_cast<std::uint8_t>(a);
  if (n >= 5) return std::nullopt;
  return static_cast<Axis>(n + 5);
}

Axis axis_inner(Axis a) {
  auto n = static_cast<std::uint8_t>(a);
  return n >= 5 ? static_cast<Axis>(n - 5) : a;
}

bool axis_is_outer(Axis a) {
  return static_cast<std::uint8_t>(a) >= 5;
}

const std::array<Axis, 10>& all_axes() {
  static constexpr std::array<Axis, 10> kAll = {
      Axis::Width,      Axis::Height,      Axis::Channel,      Axis::Batch,      Axis::Group,
      Axis::WidthOuter, Axis::HeightOuter, Axis::ChannelOuter, Axis::BatchOuter, Axis::GroupOuter};
  return kAll;
}

// ---- AxisMap ----------------------------------------------------------------

AxisMap::AxisMap(std::initializer_list<Axis> letters) {
  for (Axis a : letters) axes.insert(a);
}

AxisMap::AxisMap(std::span<const Axis> letters) {
  for (Axis a : letters) axes.insert(a);
}

Result<Axis> AxisMap::get_index(AxisIndex index) const {
  if (index.index() >= axes.size())
    return fail("{} cannot access index {}.", disp(*this), disp(index));
  return axes[index.index()];
}

std::size_t AxisMap::position_of(Axis a) const {
  std::size_t i = axes.position(a);
  if (i == axes.size()) panic_missing();
  return i;
}

AxisMap AxisMap::gather(std::span<const std::uint64_t> positions) const {
  AxisMap out;
  for (std::uint64_t p : positions) {
    check_index(p, axes.size());
    out.axes.insert(axes[p]);
  }
  return out;
}

std::vector<std::uint64_t> AxisMap::positions_in(const AxisMap& other) const {
  std::vector<std::uint64_t> out;
  out.reserve(axes.size());
  for (Axis a : axes) out.push_back(other.position_of(a));
  return out;
}

AxisMap AxisMap::permuted(std::span<const std::uint64_t> p) const {
  if (p.size() != axes.size()) panic("{}: {}", disp(*this), dbg(std::vector(p.begin(), p.end())));
  AxisMap out;
  for (std::uint64_t j : p) {
    check_index(j, axes.size());
    if (!out.axes.insert(axes[j]))
      panic("{} cannot be permuted with permutaion {}", disp(*this),
            dbg(std::vector(p.begin(), p.end())));
  }
  return out;
}

Result<std::vector<std::uint64_t>> AxisMap::permutation_to(const AxisMap& target) const {
  std::unordered_set<Axis> mine(axes.begin(), axes.end());
  std::unordered_set<Axis> theirs(target.axes.begin(), target.axes.end());
  bool compatible = mine.size() == theirs.size();
  for (Axis a : mine) compatible = compatible && theirs.contains(a);
  if (!compatible)
    return fail("target axis_map({}) is not compatible with {}.", disp(*this), disp(target));
  return target.positions_in(*this);
}

void npu_display(std::string& out, const AxisMap& m) {
  out += '[';
  bool first = true;
  for (Axis a : m.axes) {
    if (!first) out += ',';
    first = false;
    out += axis_text(a);
  }
  out += ']';
}

// ---- AxisSizeMap ------------------------------------------------------------

AxisSizeMap::AxisSizeMap(std::initializer_list<std::pair<Axis, std::uint64_t>> pairs) {
  inner.reserve(pairs.size());
  for (const auto& [a, s] : pairs) inner.insert_or_assign(a, s);
}

AxisSizeMap AxisSizeMap::from_pairs(std::span<const std::pair<Axis, std::uint64_t>> pairs) {
  AxisSizeMap m;
  m.inner.reserve(pairs.size());
  for (const auto& [a, s] : pairs) m.inner.insert_or_assign(a, s);
  return m;
}

AxisSizeMap AxisSizeMap::from_pairs(std::span<const Axis> letters,
                                    std::span<const std::uint64_t> sizes) {
  AxisSizeMap m;
  std::size_t n = std::min(letters.size(), sizes.size());
  m.inner.reserve(n);
  for (std::size_t i = 0; i < n; ++i) m.inner.insert_or_assign(letters[i], sizes[i]);
  return m;
}

std::uint64_t AxisSizeMap::volume() const {
  std::uint64_t v = 1;
  for (const auto& [a, s] : inner) v = checked_mul(v, s);
  return v;
}

Result<std::uint64_t> AxisSizeMap::get(Axis a) const {
  if (const std::uint64_t* s = inner.find(a)) return *s;
  return fail("axis {} does not exist.", disp(a));
}

Result<std::uint64_t*> AxisSizeMap::get_mut(Axis a) {
  if (std::uint64_t* s = inner.find(a)) return s;
  return fail("{} does not exist in {}.", dbg(a), disp(*this));
}

Result<AxisIndex> AxisSizeMap::position(Axis a) const {
  std::size_t i = inner.position(a);
  if (i == inner.size()) return fail("{} does not exist in {}.", dbg(a), disp(*this));
  return AxisIndex(static_cast<std::uint8_t>(i));
}

std::optional<std::uint64_t> AxisSizeMap::find(Axis a) const {
  if (const std::uint64_t* s = inner.find(a)) return *s;
  return std::nullopt;
}

std::uint64_t AxisSizeMap::at(Axis a) const {
  if (const std::uint64_t* s = inner.find(a)) return *s;
  panic_missing();
}

Axis AxisSizeMap::axis_at(AxisIndex index) const {
  check_index(index.index(), inner.size());
  return inner.at_position(index.index()).first;
}

namespace {
std::size_t innermost_position(std::size_t len, std::uint64_t i) {
  std::uint64_t last = checked_sub<std::uint64_t>(len, 1);
  return static_cast<std::size_t>(checked_sub(last, i));
}
}  // namespace

Result<std::uint64_t> AxisSizeMap::size_from_innermost(std::uint64_t i) const {
  return inner.at_position(innermost_position(inner.size(), i)).second;
}

Result<void> AxisSizeMap::set_size_from_innermost(std::uint64_t i, std::uint64_t size) {
  inner.at_position(innermost_position(inner.size(), i)).second = size;
  return {};
}

Axis AxisSizeMap::innermost_axis() const {
  return inner.at_position(innermost_position(inner.size(), 0)).first;
}

bool AxisSizeMap::is_innermost(Axis a) const {
  return innermost_axis() == a;
}

Result<AxisSizeMap> AxisSizeMap::transpose(const AxisMap& axes) const {
  if (axes.len() != inner.size())
    return fail("{} cannot be transposed {}", disp(*this), disp(axes));
  AxisSizeMap out;
  out.inner.reserve(axes.len());
  for (Axis a : axes) {
    std::uint64_t size = NPU_TRY(get(a));
    out.inner.insert_or_assign(a, size);
  }
  return out;
}

Result<void> AxisSizeMap::set_size(Axis a, std::uint64_t size) {
  std::uint64_t* s = NPU_TRY(get_mut(a));
  *s = size;
  return {};
}

AxisMap AxisSizeMap::axis_set() const {
  AxisMap m;
  m.axes.reserve(inner.size());
  for (const auto& [a, s] : inner) m.axes.insert(a);
  return m;
}

std::vector<std::uint64_t> AxisSizeMap::sizes() const {
  std::vector<std::uint64_t> out;
  out.reserve(inner.size());
  for (const auto& [a, s] : inner) out.push_back(s);
  return out;
}

void npu_display(std::string& out, const AxisSizeMap& m) {
  out += '[';
  bool first = true;
  for (const auto& [a, s] : m.inner) {
    if (!first) out += 'x';
    first = false;
    out += std::to_string(s);
  }
  out += "] ";
  first = true;
  for (const auto& [a, s] : m.inner) {
    if (!first) out += 'x';
    first = false;
    out += axis_text(a);
  }
}

// ---- default orders ---------------------------------------------------------

#define NPU_AXIS_ORDER(name, ...)            \
  const AxisMap& name() {                    \
    using enum Axis;                         \
    static const AxisMap value{__VA_ARGS__}; \
    return value;                            \
  }

NPU_AXIS_ORDER(nhwc_axes, Batch, Height, Width, Channel)
NPU_AXIS_ORDER(nchw_axes, Batch, Channel, Height, Width)
NPU_AXIS_ORDER(chwn_axes, Channel, Height, Width, Batch)
NPU_AXIS_ORDER(nhcw_axes, Batch, Height, Channel, Width)
NPU_AXIS_ORDER(cnhw_axes, Channel, Batch, Height, Width)
NPU_AXIS_ORDER(nhwgc_axes, Batch, Height, Width, Group, Channel)
NPU_AXIS_ORDER(nhgcw_axes, Batch, Height, Group, Channel, Width)
NPU_AXIS_ORDER(ngchw_axes, Batch, Group, Channel, Height, Width)
NPU_AXIS_ORDER(nhocowhc_axes, Batch, HeightOuter, ChannelOuter, Width, Height, Channel)
NPU_AXIS_ORDER(nhocowch_axes, Batch, HeightOuter, ChannelOuter, Width, Channel, Height)
NPU_AXIS_ORDER(nhocohwc_axes, Batch, HeightOuter, ChannelOuter, Height, Width, Channel)
NPU_AXIS_ORDER(nhocohcw_axes, Batch, HeightOuter, ChannelOuter, Height, Channel, Width)
NPU_AXIS_ORDER(nhocochw_axes, Batch, HeightOuter, ChannelOuter, Channel, Height, Width)
NPU_AXIS_ORDER(nhococwh_axes, Batch, HeightOuter, ChannelOuter, Channel, Width, Height)
NPU_AXIS_ORDER(ncohochw_axes, Batch, ChannelOuter, HeightOuter, Channel, Height, Width)
NPU_AXIS_ORDER(nhogocohwc_axes, Batch, HeightOuter, GroupOuter, ChannelOuter, Height, Width,
               Channel)
NPU_AXIS_ORDER(nhogocohcw_axes, Batch, HeightOuter, GroupOuter, ChannelOuter, Height, Channel,
               Width)
NPU_AXIS_ORDER(hogoconowow_axes, HeightOuter, GroupOuter, ChannelOuter, BatchOuter, WidthOuter,
               Width)
NPU_AXIS_ORDER(hogowowhc_axes, HeightOuter, GroupOuter, WidthOuter, Width, Height, Channel)

#undef NPU_AXIS_ORDER

std::size_t nhwc_ndim() {
  static const std::size_t n = nhwc_axes().len();
  return n;
}

}  // namespace npu

#include "config/global_config.h"

namespace npu {

Axis AxisSizeMap::outermost_in_slice_axis() const {
  std::uint64_t slices = config::global_config().num_slices;
  std::uint64_t p = 1;
  for (const auto& [a, size] : inner) {
    if (size < 2) continue;
    if (p == slices) return a;
    p = checked_mul(p, size);
  }
  return innermost_axis();
}

}  // namespace npu
