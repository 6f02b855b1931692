#include "utils/algo/ndarray.h"

#include <Eigen/Core>
#include <cstdlib>
#include <limits>
#include <numeric>

#include "utils/core/checked.h"
#include "utils/core/integer.h"

namespace npu::nd_detail {

namespace {

constexpr std::uint64_t kMaxCount =
    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

std::vector<std::int64_t> to_vec(std::span<const std::int64_t> s) {
  return {s.begin(), s.end()};
}

}  // namespace

std::vector<std::uint64_t> to_dims(std::span<const std::uint64_t> shape) {
  return {shape.begin(), shape.end()};
}

std::uint64_t element_count(std::span<const std::uint64_t> shape) {
  // The product of the non-zero lengths must fit, so that every row-major
  // stride fits a signed 64-bit count, also when some axis is empty.
  std::uint64_t nonzero = 1;
  bool empty = false;
  for (std::uint64_t d : shape) {
    if (d == 0) {
      empty = true;
      continue;
    }
    auto p = try_mul(nonzero, d);
    if (!p || *p > kMaxCount) [[unlikely]]
      panic("shape {} has more elements than a signed 64-bit count holds", dbg(to_dims(shape)));
    nonzero = *p;
  }
  return empty ? 0 : nonzero;
}

Layout row_major(std::span<const std::uint64_t> shape) {
  element_count(shape);
  Layout layout{shape, Strides(shape.size())};
  std::int64_t stride = 1;
  for (std::size_t a = shape.size(); a-- > 0;) {
    layout.strides[a] = stride;
    if (shape[a] != 0) stride *= static_cast<std::int64_t>(shape[a]);
  }
  return layout;
}

bool is_standard(const Layout& layout) {
  if (layout.is_empty()) return true;
  std::int64_t expected = 1;
  for (std::size_t a = layout.ndim(); a-- > 0;) {
    std::uint64_t len = layout.shape[a];
    if (len == 1) continue;
    if (layout.strides[a] != expected) return false;
    expected = checked_mul(expected, static_cast<std::int64_t>(len));
  }
  return true;
}

Result<void> check_within(const Layout& layout, std::uint64_t offset, std::uint64_t size) {
  if (layout.is_empty()) return {};
  __int128 lo = offset;
  __int128 hi = offset;
  for (std::size_t a = 0; a < layout.ndim(); ++a) {
    __int128 reach = static_cast<__int128>(layout.shape[a] - 1) * layout.strides[a];
    (reach < 0 ? lo : hi) += reach;
  }
  if (lo < 0 || hi >= static_cast<__int128>(size))
    return fail(
        "a view of shape {} with strides {} at offset {} reaches outside its memory of {} "
        "elements",
        dbg(to_dims(layout.shape)), dbg(to_vec(layout.strides)), offset, size);
  return {};
}

std::optional<std::int64_t> try_offset_of(const Layout& layout,
                                          std::span<const std::uint64_t> index) {
  if (index.size() != layout.ndim()) return std::nullopt;
  std::int64_t offset = 0;
  for (std::size_t a = 0; a < index.size(); ++a) {
    if (index[a] >= layout.shape[a]) return std::nullopt;
    offset += static_cast<std::int64_t>(index[a]) * layout.strides[a];
  }
  return offset;
}

std::int64_t offset_of(const Layout& layout, std::span<const std::uint64_t> index) {
  auto offset = try_offset_of(layout, index);
  if (!offset) [[unlikely]]
    panic("index {} is out of bounds for shape {}", dbg(to_dims(index)),
          dbg(to_dims(layout.shape)));
  return *offset;
}

std::uint64_t axis_len(const Layout& layout, std::size_t axis) {
  if (axis >= layout.ndim()) [[unlikely]]
    panic("axis {} is out of range for {} axes", axis, layout.ndim());
  return layout.shape[axis];
}

void permute(Layout& layout, std::span<const std::size_t> axes) {
  const std::size_t n = layout.ndim();
  bool valid = axes.size() == n;
  SmallVec<bool, 16> seen(n);
  for (std::size_t i = 0; valid && i < n; ++i) {
    valid = axes[i] < n && !seen[axes[i]];
    if (valid) seen[axes[i]] = true;
  }
  if (!valid) [[unlikely]]
    panic("axes {} are not a permutation of {} axes",
          dbg(std::vector<std::size_t>(axes.begin(), axes.end())), n);
  Layout out{Dims(n), Strides(n)};
  for (std::size_t i = 0; i < n; ++i) {
    out.shape[i] = layout.shape[axes[i]];
    out.strides[i] = layout.strides[axes[i]];
  }
  layout = std::move(out);
}

std::int64_t slice_axis(Layout& layout, std::size_t axis, const StridedRange& range) {
  const auto n = static_cast<std::int64_t>(axis_len(layout, axis));
  auto from_end = [n](std::int64_t v) {
    if (v >= 0) return v;
    if (v < -n) [[unlikely]]
      panic("attempt to subtract with overflow");
    return v + n;
  };
  std::int64_t start = from_end(range.start);
  std::int64_t end = range.end ? from_end(*range.end) : n;
  end = std::max(end, start);
  if (start > n) [[unlikely]]
    panic("assertion failed: start <= axis_len");
  if (end > n) [[unlikely]]
    panic("assertion failed: end <= axis_len");
  if (range.step == 0) [[unlikely]]
    panic("assertion failed: step != 0");
  const std::int64_t stride = layout.strides[axis];
  const std::int64_t r = end - start;
  std::int64_t offset = 0;
  if (r != 0) offset = (range.step > 0 ? start : end - 1) * stride;
  const std::int64_t magnitude = range.step > 0 ? range.step : checked_neg(range.step);
  // r >= 0 and magnitude > 0.
  const auto len = static_cast<std::int64_t>(
      utils::div_ceil(static_cast<std::uint64_t>(r), static_cast<std::uint64_t>(magnitude)));
  layout.shape[axis] = static_cast<std::uint64_t>(len);
  layout.strides[axis] = len >= 2 ? checked_mul(stride, range.step) : 0;
  return offset;
}

std::int64_t slice(Layout& layout, std::span<const StridedRange> ranges) {
  if (ranges.size() != layout.ndim()) [[unlikely]]
    panic("a slice needs one range per axis: {} axes, {} ranges", layout.ndim(), ranges.size());
  std::int64_t offset = 0;
  for (std::size_t a = 0; a < ranges.size(); ++a) offset += slice_axis(layout, a, ranges[a]);
  return offset;
}

std::int64_t index_axis(Layout& layout, std::size_t axis, std::uint64_t index) {
  std::uint64_t len = axis_len(layout, axis);
  if (index >= len) [[unlikely]]
    panic("index {} is out of bounds for axis {} of length {}", index, axis, len);
  std::int64_t offset = static_cast<std::int64_t>(index) * layout.strides[axis];
  layout.shape.erase(axis);
  layout.strides.erase(axis);
  return offset;
}

void insert_axis(Layout& layout, std::size_t axis, std::uint64_t len) {
  if (axis > layout.ndim()) [[unlikely]]
    panic("insertion index (is {}) should be <= len (is {})", axis, layout.ndim());
  Layout out = layout;
  out.shape.insert(axis, len);
  out.strides.insert(axis, 0);
  element_count(out.shape);
  layout = std::move(out);
}

void remove_unit_axis(Layout& layout, std::size_t axis) {
  if (axis >= layout.ndim()) [[unlikely]]
    panic("removal index (is {}) should be < len (is {})", axis, layout.ndim());
  if (layout.shape[axis] != 1) [[unlikely]]
    panic("axis {} has length {}: only an axis of length 1 can be removed", axis,
          layout.shape[axis]);
  layout.shape.erase(axis);
  layout.strides.erase(axis);
}

Result<Layout> broadcast(const Layout& layout, std::span<const std::uint64_t> shape) {
  const std::size_t n = layout.ndim();
  const std::size_t m = shape.size();
  auto refuse = [&] {
    return fail("cannot broadcast shape {} to shape {}", dbg(to_dims(layout.shape)),
                dbg(to_dims(shape)));
  };
  if (m < n) return refuse();
  element_count(shape);
  Layout out{shape, Strides(m)};
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t from = n - 1 - i;
    std::size_t to = m - 1 - i;
    if (layout.shape[from] == shape[to]) {
      out.strides[to] = layout.strides[from];
    } else if (layout.shape[from] == 1) {
      out.strides[to] = 0;
    } else {
      return refuse();
    }
  }
  return out;
}

Result<Layout> reshape(const Layout& layout, std::span<const std::uint64_t> shape) {
  if (element_count(shape) != layout.len())
    return fail("incompatible shapes: cannot reshape shape {} into shape {}",
                dbg(to_dims(layout.shape)), dbg(to_dims(shape)));
  if (!is_standard(layout))
    return fail("incompatible layout: only a view in standard layout can be reshaped");
  return row_major(shape);
}

void check_same_shape(std::span<const std::uint64_t> a, std::span<const std::uint64_t> b) {
  if (!std::ranges::equal(a, b)) [[unlikely]]
    panic("shapes {} and {} differ", dbg(to_dims(a)), dbg(to_dims(b)));
}

RowPlan plan_rows(std::span<const std::uint64_t> shape,
                  std::initializer_list<std::span<const std::int64_t>> strides) {
  RowPlan plan;
  const std::size_t k = strides.size();
  NPU_ASSERT(k >= 1 && k <= RowPlan::kMaxOperands);
  plan.operands = k;
  for (auto s : strides) NPU_ASSERT(s.size() == shape.size());
  for (std::uint64_t d : shape)
    if (d == 0) return plan;

  // Merge from the innermost axis outwards; axes of length 1 never move the
  // index and are dropped.
  struct Merged {
    std::uint64_t len;
    std::array<std::int64_t, RowPlan::kMaxOperands> stride;
  };
  SmallVec<Merged, 8> merged;  // innermost first
  bool have = false;
  Merged cur{1, {}};
  for (std::size_t a = shape.size(); a-- > 0;) {
    if (shape[a] == 1) continue;
    std::array<std::int64_t, RowPlan::kMaxOperands> st{};
    std::size_t j = 0;
    for (auto s : strides) st[j++] = s[a];
    if (have) {
      bool fits = true;
      for (j = 0; j < k && fits; ++j) {
        std::int64_t want;
        fits = !__builtin_mul_overflow(cur.stride[j], static_cast<std::int64_t>(cur.len), &want) &&
               want == st[j];
      }
      if (fits) {
        cur.len *= shape[a];
        continue;
      }
      merged.push_back(cur);
    }
    cur = Merged{shape[a], st};
    have = true;
  }
  if (!have) {
    plan.row_len = 1;
    return plan;
  }
  merged.push_back(cur);
  plan.row_len = merged[0].len;
  plan.row_strides = merged[0].stride;
  const std::size_t outer = merged.size() - 1;
  plan.outer.resize(outer);
  plan.outer_strides.resize(outer * k);
  for (std::size_t i = 0; i < outer; ++i) {
    const Merged& m = merged[outer - i];
    plan.outer[i] = m.len;
    for (std::size_t j = 0; j < k; ++j) plan.outer_strides[i * k + j] = m.stride[j];
  }
  return plan;
}

namespace {

template <typename Word>
void copy_row(unsigned char* dst, std::int64_t ds, const unsigned char* src, std::int64_t ss,
              std::uint64_t n) {
  std::int64_t d = 0;
  std::int64_t s = 0;
  for (std::uint64_t i = 0; i < n; ++i, d += ds, s += ss) {
    Word w;
    std::memcpy(&w, src + s * static_cast<std::int64_t>(sizeof(Word)), sizeof(Word));
    std::memcpy(dst + d * static_cast<std::int64_t>(sizeof(Word)), &w, sizeof(Word));
  }
}

}  // namespace

void copy_elements(void* dst, std::span<const std::int64_t> dst_strides, const void* src,
                   std::span<const std::int64_t> src_strides, std::span<const std::uint64_t> shape,
                   std::size_t size) {
  RowPlan plan = plan_rows(shape, {dst_strides, src_strides});
  auto* d0 = static_cast<unsigned char*>(dst);
  const auto* s0 = static_cast<const unsigned char*>(src);
  const std::int64_t ds = plan.row_strides[0];
  const std::int64_t ss = plan.row_strides[1];
  const auto bytes = static_cast<std::int64_t>(size);
  walk_rows(plan, [&](const auto& off, std::uint64_t n) {
    unsigned char* d = d0 + off[0] * bytes;
    const unsigned char* s = s0 + off[1] * bytes;
    if (ds == 1 && ss == 1) {
      std::memcpy(d, s, n * size);
      return;
    }
    switch (size) {
      case 1:
        copy_row<std::uint8_t>(d, ds, s, ss, n);
        break;
      case 2:
        copy_row<std::uint16_t>(d, ds, s, ss, n);
        break;
      case 4:
        copy_row<std::uint32_t>(d, ds, s, ss, n);
        break;
      case 8:
        copy_row<std::uint64_t>(d, ds, s, ss, n);
        break;
      default:
        for (std::uint64_t i = 0; i < n; ++i)
          std::memcpy(d + static_cast<std::int64_t>(i) * ds * bytes,
                      s + static_cast<std::int64_t>(i) * ss * bytes, size);
    }
  });
}

bool overlaps(const void* a, const Layout& la, const void* b, const Layout& lb, std::size_t size) {
  if (la.is_empty() || lb.is_empty()) return false;
  auto extent = [size](const void* p, const Layout& l) {
    __int128 lo = 0;
    __int128 hi = 0;
    for (std::size_t i = 0; i < l.ndim(); ++i) {
      __int128 reach = static_cast<__int128>(l.shape[i] - 1) * l.strides[i];
      (reach < 0 ? lo : hi) += reach;
    }
    auto base = static_cast<__int128>(reinterpret_cast<std::uintptr_t>(p));
    return std::pair<__int128, __int128>{base + lo * static_cast<__int128>(size),
                                         base + (hi + 1) * static_cast<__int128>(size)};
  };
  auto [alo, ahi] = extent(a, la);
  auto [blo, bhi] = extent(b, lb);
  return alo < bhi && blo < ahi;
}

void* allocate_zeroed(std::uint64_t count, std::size_t size) {
  if (count == 0) return nullptr;
  std::uint64_t bytes = checked_mul(count, static_cast<std::uint64_t>(size));
  if (bytes > kMaxCount) [[unlikely]]
    panic("an array of {} bytes is too large", bytes);
  void* p = std::calloc(count, size);
  if (p == nullptr) [[unlikely]]
    panic("memory allocation of {} bytes failed", bytes);
  return p;
}

void FreeDeleter::operator()(void* p) const noexcept {
  std::free(p);
}

std::uint64_t chunk_grid(const Layout& layout, std::span<const std::uint64_t> chunk,
                         Layout& chunk_layout, Dims& grid, Strides& steps) {
  const std::size_t n = layout.ndim();
  if (chunk.size() != n) [[unlikely]]
    panic("assertion `left == right` failed\n  left: {}\n right: {}", chunk.size(), n);
  grid.resize(n);
  steps.resize(n);
  std::uint64_t count = 1;
  for (std::size_t a = 0; a < n; ++a) {
    const std::uint64_t len = layout.shape[a];
    const std::uint64_t c = chunk[a];
    if (c == 0) {
      if (len != 0) [[unlikely]]
        panic("chunk length 0 on axis {} of length {}", a, len);
      grid[a] = 1;
      steps[a] = 0;
    } else {
      grid[a] = len / c;
      steps[a] = grid[a] == 0 ? 0 : static_cast<std::int64_t>(c) * layout.strides[a];
    }
    count *= grid[a];
  }
  chunk_layout = Layout{chunk, layout.strides};
  return count;
}

std::int64_t chunk_offset(std::span<const std::uint64_t> grid, std::span<const std::int64_t> steps,
                          std::uint64_t flat) {
  std::int64_t offset = 0;
  for (std::size_t a = grid.size(); a-- > 0;) {
    offset += static_cast<std::int64_t>(flat % grid[a]) * steps[a];
    flat /= grid[a];
  }
  return offset;
}

}  // namespace npu::nd_detail

namespace npu {

template <typename T>
NdArray<T> matmul(NdView<T> a, NdView<T> b) {
  if (a.ndim() != 2 || b.ndim() != 2 || a.len_of(1) != b.len_of(0)) [[unlikely]]
    panic("cannot multiply matrices of shapes {} and {}", dbg(nd_detail::to_dims(a.shape())),
          dbg(nd_detail::to_dims(b.shape())));
  const std::uint64_t m = a.len_of(0);
  const std::uint64_t k = a.len_of(1);
  const std::uint64_t n = b.len_of(1);
  NdArray<T> out = NdArray<T>::zeros({m, n});
  if (m == 0 || n == 0 || k == 0) return out;

  using Matrix = Eigen::Matrix<T, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
  using Strided =
      Eigen::Map<const Matrix, Eigen::Unaligned, Eigen::Stride<Eigen::Dynamic, Eigen::Dynamic>>;
  // Eigen reads through positive strides; an operand with a reversed or
  // broadcast axis is copied first. The stride of an axis of length 1 is never
  // used, so any positive value serves.
  auto map = [](NdView<T> v, std::optional<NdArray<T>>& copy) {
    auto usable = [&](std::size_t axis) { return v.len_of(axis) == 1 || v.strides()[axis] > 0; };
    if (!usable(0) || !usable(1)) {
      copy.emplace(v.to_owned());
      v = copy->view();
    }
    auto stride = [&](std::size_t axis) -> Eigen::Index {
      return v.len_of(axis) == 1 ? 1 : v.strides()[axis];
    };
    return Strided(v.data(), static_cast<Eigen::Index>(v.len_of(0)),
                   static_cast<Eigen::Index>(v.len_of(1)),
                   Eigen::Stride<Eigen::Dynamic, Eigen::Dynamic>(stride(0), stride(1)));
  };
  std::optional<NdArray<T>> copy_a;
  std::optional<NdArray<T>> copy_b;
  Strided ma = map(a, copy_a);
  Strided mb = map(b, copy_b);
  Eigen::Map<Matrix> result(out.as_slice().data(), static_cast<Eigen::Index>(m),
                            static_cast<Eigen::Index>(n));
  result.noalias() = ma * mb;
  return out;
}

template NdArray<float> matmul<float>(NdView<float>, NdView<float>);
template NdArray<double> matmul<double>(NdView<double>, NdView<double>);

}  // namespace npu
