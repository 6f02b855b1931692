#pragma once
// N-dimensional arrays of any trivially copyable element type.
//
//   NdArray<T>     owns its elements: row-major, contiguous, zero-filled when
//                  allocated;
//   NdView<T>      a read-only strided view over elements it borrows;
//   NdViewMut<T>   the same, writable.
//
// A view is a pointer to its element at index (0, ..., 0), one length per axis
// and one stride per axis counted in elements. A stride may be negative (a
// reversed axis) or zero (a broadcast axis). Permuting, slicing, broadcasting,
// inserting and removing axes and reshaping make new views over the same
// elements without copying them.
//
// Safety: every element a view can reach lies inside the memory it was made
// from. The constructors over raw memory check this, and every derived view
// keeps it; a view without elements never moves or dereferences its pointer.
// Element access checks the index against the shape and panics on a
// violation. Views borrow: the memory must outlive them, so views of a
// temporary array cannot be taken (those overloads are deleted).
//
// Views are handles, like std::span: copying a view copies the handle, and a
// const NdViewMut still writes its elements.
//
//   auto a = NdArray<float>::from_elements({2, 3}, {1, 2, 3, 4, 5, 6});
//   NdView<float> t = a.permuted_axes({1, 0});          // shape [3, 2]
//   NdView<float> r = a.slice({{}, {0, std::nullopt, -1}});  // columns reversed
//   float x = r(1, 0);                                  // 6
//   NdArray<float> b = t.map([](float v) { return v * 2; });

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "utils/core/error.h"
#include "utils/core/record.h"
#include "utils/core/text.h"

namespace npu {

// The element types of arrays: plain values that are copied bit for bit.
template <typename T>
concept NdElement = std::is_object_v<T> && std::is_trivially_copyable_v<T> && !std::is_const_v<T> &&
                    !std::is_volatile_v<T> && alignof(T) <= alignof(std::max_align_t);

// How one axis is cut: the positions start, start + step, ... before end. A
// negative start or end counts back from the end of the axis, an absent end
// stands for the axis length, and a negative step walks the range backwards
// from end - 1 down to start. `StridedRange{}` keeps the whole axis.
struct StridedRange {
  std::int64_t start = 0;
  std::optional<std::int64_t> end;
  std::int64_t step = 1;
  NPU_RECORD(StridedRange, start, end, step)
};

template <typename E>
class NdViewOf;
template <typename T>
using NdView = NdViewOf<const T>;
template <typename T>
using NdViewMut = NdViewOf<T>;
template <typename T>
class NdArray;
template <typename E>
class ExactChunks;

namespace nd_detail {

// A vector of trivially copyable values that keeps up to N of them inline, so
// that the shapes and strides of views of ordinary rank cost no allocation.
template <typename T, std::size_t N = 8>
class SmallVec {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  SmallVec() = default;
  explicit SmallVec(std::size_t n) { resize(n); }
  SmallVec(std::span<const T> values) { assign(values); }  // NOLINT: implicit on purpose
  SmallVec(std::initializer_list<T> values) { assign({values.begin(), values.size()}); }
  SmallVec(const SmallVec& other) { assign(other.span()); }
  SmallVec(SmallVec&& other) noexcept { take(other); }
  SmallVec& operator=(const SmallVec& other) {
    if (this != &other) assign(other.span());
    return *this;
  }
  SmallVec& operator=(SmallVec&& other) noexcept {
    if (this != &other) take(other);
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return heap_ ? heap_.get() : inline_; }
  const T* data() const { return heap_ ? heap_.get() : inline_; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  T& back() { return data()[size_ - 1]; }
  std::span<T> span() { return {data(), size_}; }
  std::span<const T> span() const { return {data(), size_}; }
  operator std::span<const T>() const { return span(); }  // NOLINT: implicit on purpose

  // Resizes, zero-filling new entries.
  void resize(std::size_t n) {
    reserve(n);
    if (n > size_) std::memset(static_cast<void*>(data() + size_), 0, (n - size_) * sizeof(T));
    size_ = n;
  }
  void push_back(T value) {
    reserve(size_ + 1);
    data()[size_++] = value;
  }
  void insert(std::size_t pos, T value) {
    reserve(size_ + 1);
    T* d = data();
    std::memmove(static_cast<void*>(d + pos + 1), d + pos, (size_ - pos) * sizeof(T));
    d[pos] = value;
    ++size_;
  }
  void erase(std::size_t pos) {
    T* d = data();
    std::memmove(static_cast<void*>(d + pos), d + pos + 1, (size_ - pos - 1) * sizeof(T));
    --size_;
  }
  void clear() { size_ = 0; }
  void reserve(std::size_t n) {
    if (n <= capacity_) return;
    std::size_t cap = std::max(n, 2 * capacity_);
    auto grown = std::make_unique<T[]>(cap);
    if (size_ != 0) std::memcpy(static_cast<void*>(grown.get()), data(), size_ * sizeof(T));
    heap_ = std::move(grown);
    capacity_ = cap;
  }

  friend bool operator==(const SmallVec& a, const SmallVec& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  void assign(std::span<const T> values) {
    size_ = 0;
    reserve(values.size());
    if (!values.empty())
      std::memcpy(static_cast<void*>(data()), values.data(), values.size() * sizeof(T));
    size_ = values.size();
  }
  void take(SmallVec& other) {
    if (other.heap_) {
      heap_ = std::move(other.heap_);
      capacity_ = other.capacity_;
      size_ = other.size_;
    } else {
      heap_.reset();
      capacity_ = N;
      size_ = other.size_;
      if (size_ != 0) std::memcpy(static_cast<void*>(inline_), other.inline_, size_ * sizeof(T));
    }
    other.size_ = 0;
    other.capacity_ = N;
  }

  std::unique_ptr<T[]> heap_;
  std::size_t size_ = 0;
  std::size_t capacity_ = N;
  T inline_[N];
};

using Dims = SmallVec<std::uint64_t>;
using Strides = SmallVec<std::int64_t>;

// The shape and strides of a view: everything about a view that does not
// depend on the element type. The operations below are defined once, in
// ndarray.cc; the ones that move the view's first element return the number
// of elements by which it moves.
struct Layout {
  Dims shape;
  Strides strides;

  std::size_t ndim() const { return shape.size(); }
  // The element count (fits in a signed 64-bit count for every layout made
  // here).
  std::uint64_t len() const {
    std::uint64_t n = 1;
    for (std::uint64_t d : shape) n *= d;
    return n;
  }
  bool is_empty() const {
    for (std::uint64_t d : shape)
      if (d == 0) return true;
    return false;
  }
};

// The number of elements of a shape; panics when it exceeds the signed 64-bit
// range.
std::uint64_t element_count(std::span<const std::uint64_t> shape);
// The row-major layout of a shape (last axis fastest, no gaps).
Layout row_major(std::span<const std::uint64_t> shape);
// Row-major and contiguous: an array with an axis of length 0 counts as such;
// otherwise, from the last axis to the first and skipping axes of length 1,
// every stride equals the product of the lengths of the later axes.
bool is_standard(const Layout& layout);
// Checks that every element of `layout`, placed with its first element at
// `offset`, lies in [0, size).
Result<void> check_within(const Layout& layout, std::uint64_t offset, std::uint64_t size);
// The element offset of `index`; panics when it is not an index of the layout.
std::int64_t offset_of(const Layout& layout, std::span<const std::uint64_t> index);
// The same, or nothing for an index outside the layout.
std::optional<std::int64_t> try_offset_of(const Layout& layout,
                                          std::span<const std::uint64_t> index);
std::uint64_t axis_len(const Layout& layout, std::size_t axis);
void permute(Layout& layout, std::span<const std::size_t> axes);
std::int64_t slice_axis(Layout& layout, std::size_t axis, const StridedRange& range);
std::int64_t slice(Layout& layout, std::span<const StridedRange> ranges);
std::int64_t index_axis(Layout& layout, std::size_t axis, std::uint64_t index);
void insert_axis(Layout& layout, std::size_t axis, std::uint64_t len);
void remove_unit_axis(Layout& layout, std::size_t axis);
Result<Layout> broadcast(const Layout& layout, std::span<const std::uint64_t> shape);
Result<Layout> reshape(const Layout& layout, std::span<const std::uint64_t> shape);
// Panics unless the two shapes are equal.
void check_same_shape(std::span<const std::uint64_t> a, std::span<const std::uint64_t> b);

// A walk over the elements of one shape in several strided operands at once,
// in row-major order: the shape's axes merged where every operand allows it,
// the innermost merged axis walked as rows.
struct RowPlan {
  static constexpr std::size_t kMaxOperands = 3;
  std::size_t operands = 0;
  Dims outer;                 // lengths of the outer axes, outermost first
  Strides outer_strides;      // [axis * operands + operand]
  std::uint64_t row_len = 0;  // 0 when the shape has no elements
  std::array<std::int64_t, kMaxOperands> row_strides{};
};
RowPlan plan_rows(std::span<const std::uint64_t> shape,
                  std::initializer_list<std::span<const std::int64_t>> strides);

// Calls row(offsets, row_len) once per row, offsets[k] being the element
// offset of the row's first element in operand k.
template <typename F>
void walk_rows(const RowPlan& plan, F&& row) {
  if (plan.row_len == 0) return;
  const std::size_t k = plan.operands;
  const std::size_t m = plan.outer.size();
  std::array<std::int64_t, RowPlan::kMaxOperands> offsets{};
  Dims index(m);
  for (;;) {
    row(offsets, plan.row_len);
    std::size_t a = m;
    for (;;) {
      if (a == 0) return;
      --a;
      const std::int64_t* s = plan.outer_strides.data() + a * k;
      if (++index[a] < plan.outer[a]) {
        for (std::size_t j = 0; j < k; ++j) offsets[j] += s[j];
        break;
      }
      const auto back = static_cast<std::int64_t>(plan.outer[a] - 1);
      for (std::size_t j = 0; j < k; ++j) offsets[j] -= back * s[j];
      index[a] = 0;
    }
  }
}

// Copies the elements of one strided operand into another of the same shape,
// `size` bytes each; whole rows at once where both are contiguous.
void copy_elements(void* dst, std::span<const std::int64_t> dst_strides, const void* src,
                   std::span<const std::int64_t> src_strides, std::span<const std::uint64_t> shape,
                   std::size_t size);
// Whether the bytes that two layouts reach (from the given first elements)
// overlap.
bool overlaps(const void* a, const Layout& la, const void* b, const Layout& lb, std::size_t size);

// Zero-filled storage for `count` elements of `size` bytes; nothing for a count
// of 0. Panics when the byte count overflows or the memory cannot be had.
void* allocate_zeroed(std::uint64_t count, std::size_t size);
struct FreeDeleter {
  void operator()(void* p) const noexcept;
};

std::vector<std::uint64_t> to_dims(std::span<const std::uint64_t> shape);

}  // namespace nd_detail

// Iterates the elements of a view in row-major order (last axis fastest).
template <typename E>
class NdIter {
 public:
  using value_type = std::remove_const_t<E>;
  using difference_type = std::ptrdiff_t;
  using reference = E&;

  NdIter() = default;
  NdIter(E* data, const nd_detail::Layout* layout)
      : cur_(data), layout_(layout), index_(layout->ndim()), done_(layout->is_empty()) {}

  E& operator*() const { return *cur_; }
  NdIter& operator++() {
    const auto& shape = layout_->shape;
    const auto& strides = layout_->strides;
    for (std::size_t a = shape.size(); a-- > 0;) {
      if (++index_[a] < shape[a]) {
        cur_ += strides[a];
        return *this;
      }
      cur_ -= static_cast<std::int64_t>(shape[a] - 1) * strides[a];
      index_[a] = 0;
    }
    done_ = true;
    return *this;
  }
  void operator++(int) { ++*this; }
  friend bool operator==(const NdIter& it, std::default_sentinel_t) { return it.done_; }

 private:
  E* cur_ = nullptr;
  const nd_detail::Layout* layout_ = nullptr;
  nd_detail::Dims index_;
  bool done_ = true;
};

// A strided view; E is `const T` (NdView<T>) or `T` (NdViewMut<T>).
template <typename E>
class NdViewOf {
 public:
  using T = std::remove_const_t<E>;
  using value_type = T;
  static constexpr bool kMutable = !std::is_const_v<E>;
  static_assert(NdElement<T>, "array elements must be trivially copyable values");

  // An empty one-axis view.
  NdViewOf() : NdViewOf(nullptr, nd_detail::row_major(std::array<std::uint64_t, 1>{0})) {}

  // A row-major view of `elements` with the given shape; panics when the shape's
  // element count differs from the number of elements.
  static NdViewOf from_slice(std::span<E> elements, std::span<const std::uint64_t> shape) {
    nd_detail::Layout layout = nd_detail::row_major(shape);
    if (layout.len() != elements.size()) [[unlikely]]
      panic("shape {} needs {} elements but {} were given", dbg(nd_detail::to_dims(shape)),
            layout.len(), elements.size());
    return NdViewOf(elements.data(), std::move(layout));
  }
  static NdViewOf from_slice(std::span<E> elements, std::initializer_list<std::uint64_t> shape) {
    return from_slice(elements, std::span<const std::uint64_t>(shape.begin(), shape.size()));
  }

  // A view of `memory` with the given shape and strides whose element at
  // index (0, ..., 0) is memory[offset]; an error when any element of the view
  // would lie outside `memory`.
  static Result<NdViewOf> try_from_parts(std::span<E> memory, std::span<const std::uint64_t> shape,
                                         std::span<const std::int64_t> strides,
                                         std::uint64_t offset) {
    if (shape.size() != strides.size())
      return fail("a view needs one stride per axis: {} axes, {} strides", shape.size(),
                  strides.size());
    nd_detail::element_count(shape);
    nd_detail::Layout layout{shape, strides};
    NPU_TRY(nd_detail::check_within(layout, offset, memory.size()));
    E* first = layout.is_empty() ? memory.data() : memory.data() + offset;
    return NdViewOf(first, std::move(layout));
  }
  static NdViewOf from_parts(std::span<E> memory, std::span<const std::uint64_t> shape,
                             std::span<const std::int64_t> strides, std::uint64_t offset) {
    return unwrap(try_from_parts(memory, shape, strides, offset));
  }

  // The read-only view of a writable one.
  operator NdViewOf<const T>() const  // NOLINT: implicit on purpose
      requires kMutable {
    return NdViewOf<const T>(data_, layout_);
  }
  NdViewOf<const T> view() const { return NdViewOf<const T>(data_, layout_); }

  std::size_t ndim() const { return layout_.ndim(); }
  std::span<const std::uint64_t> shape() const { return layout_.shape.span(); }
  std::span<const std::int64_t> strides() const { return layout_.strides.span(); }
  std::uint64_t len() const { return layout_.len(); }
  std::uint64_t len_of(std::size_t axis) const { return nd_detail::axis_len(layout_, axis); }
  bool is_empty() const { return layout_.is_empty(); }
  // The element at index (0, ..., 0); nothing may be read through it when the
  // view has no elements.
  E* data() const { return data_; }

  // The element at `index`; panics when the index does not lie in the shape.
  E& at(std::span<const std::uint64_t> index) const {
    return data_[nd_detail::offset_of(layout_, index)];
  }
  E& at(std::initializer_list<std::uint64_t> index) const {
    return at(std::span<const std::uint64_t>(index.begin(), index.size()));
  }
  template <std::integral... I>
  E& operator()(I... index) const {
    std::array<std::uint64_t, sizeof...(I)> ix{checked_index(index)...};
    return at(std::span<const std::uint64_t>(ix));
  }
  // The element at `index`, or null when the index does not lie in the shape.
  E* get(std::span<const std::uint64_t> index) const {
    auto offset = nd_detail::try_offset_of(layout_, index);
    return offset ? data_ + *offset : nullptr;
  }

  bool is_standard_layout() const { return nd_detail::is_standard(layout_); }
  // The elements in row-major order when they lie so in memory.
  std::optional<std::span<E>> as_slice() const {
    if (!is_standard_layout()) return std::nullopt;
    return std::span<E>(is_empty() ? nullptr : data_, len());
  }

  // New axis i is old axis axes[i]; panics unless `axes` is a permutation.
  NdViewOf permuted_axes(std::span<const std::size_t> axes) const {
    NdViewOf out = *this;
    nd_detail::permute(out.layout_, axes);
    return out;
  }
  NdViewOf permuted_axes(std::initializer_list<std::size_t> axes) const {
    return permuted_axes(std::span<const std::size_t>(axes.begin(), axes.size()));
  }
  // One range per axis.
  NdViewOf slice(std::span<const StridedRange> ranges) const {
    NdViewOf out = *this;
    out.move_by(nd_detail::slice(out.layout_, ranges));
    return out;
  }
  NdViewOf slice(std::initializer_list<StridedRange> ranges) const {
    return slice(std::span<const StridedRange>(ranges.begin(), ranges.size()));
  }
  NdViewOf slice_axis(std::size_t axis, const StridedRange& range) const {
    NdViewOf out = *this;
    out.slice_axis_inplace(axis, range);
    return out;
  }
  // Cuts one axis in place. Panics with "assertion failed: start <= axis_len",
  // "assertion failed: end <= axis_len" or "assertion failed: step != 0" on a
  // range that does not fit the axis.
  void slice_axis_inplace(std::size_t axis, const StridedRange& range) {
    move_by(nd_detail::slice_axis(layout_, axis, range));
  }
  // The view with `axis` fixed at `index` (one axis fewer).
  NdViewOf index_axis(std::size_t axis, std::uint64_t index) const {
    NdViewOf out = *this;
    out.move_by(nd_detail::index_axis(out.layout_, axis, index));
    return out;
  }
  // A new axis of length `len` and stride 0 before axis `axis` (`axis` equal to
  // the rank appends it): every index along it presents the same elements.
  NdViewOf insert_axis(std::size_t axis, std::uint64_t len = 1) const {
    NdViewOf out = *this;
    nd_detail::insert_axis(out.layout_, axis, len);
    return out;
  }
  // Removes an axis of length 1.
  NdViewOf remove_axis(std::size_t axis) const {
    NdViewOf out = *this;
    nd_detail::remove_unit_axis(out.layout_, axis);
    return out;
  }
  // The view broadcast to `shape`: leading axes are added and axes of length 1
  // stretched, both with stride 0.
  Result<NdViewOf> try_broadcast(std::span<const std::uint64_t> shape) const requires(!kMutable) {
    nd_detail::Layout layout = NPU_TRY(nd_detail::broadcast(layout_, shape));
    return NdViewOf(data_, std::move(layout));
  }
  NdViewOf broadcast(std::span<const std::uint64_t> shape) const requires(!kMutable) {
    return unwrap(try_broadcast(shape));
  }
  NdViewOf broadcast(std::initializer_list<std::uint64_t> shape) const requires(!kMutable) {
    return broadcast(std::span<const std::uint64_t>(shape.begin(), shape.size()));
  }
  // The same elements in another shape of equal element count; the view must
  // be in standard layout.
  Result<NdViewOf> try_reshape(std::span<const std::uint64_t> shape) const {
    nd_detail::Layout layout = NPU_TRY(nd_detail::reshape(layout_, shape));
    return NdViewOf(data_, std::move(layout));
  }
  NdViewOf reshape(std::span<const std::uint64_t> shape) const {
    return unwrap(try_reshape(shape));
  }
  NdViewOf reshape(std::initializer_list<std::uint64_t> shape) const {
    return reshape(std::span<const std::uint64_t>(shape.begin(), shape.size()));
  }
  // The view cut into blocks of shape `chunk` (see ExactChunks).
  ExactChunks<E> exact_chunks(std::span<const std::uint64_t> chunk) const {
    return ExactChunks<E>(*this, chunk);
  }

  // A row-major copy of the elements.
  NdArray<T> to_owned() const;
  std::vector<T> to_vec() const;

  // Calls f(element) for every element, in row-major order.
  template <typename F>
  void for_each(F&& f) const {
    nd_detail::RowPlan plan = nd_detail::plan_rows(shape(), {strides()});
    const std::int64_t step = plan.row_strides[0];
    nd_detail::walk_rows(plan, [&](const auto& off, std::uint64_t n) {
      E* p = data_ + off[0];
      std::int64_t o = 0;
      for (std::uint64_t i = 0; i < n; ++i, o += step) f(p[o]);
    });
  }
  // A new array holding f(element) for every element.
  template <typename F>
  auto map(F&& f) const -> NdArray<std::remove_cvref_t<std::invoke_result_t<F&, const T&>>>;

  void fill(const T& value) const requires kMutable {
    for_each([&](T& e) { e = value; });
  }
  // Copies `src`, of the same shape, into this view element by element.
  void assign(NdViewOf<const T> src) const requires kMutable;

  NdIter<E> begin() const { return NdIter<E>(data_, &layout_); }
  std::default_sentinel_t end() const { return {}; }

  // The layout, for the array code built on views.
  const nd_detail::Layout& layout() const { return layout_; }

 private:
  template <typename>
  friend class NdViewOf;
  template <typename>
  friend class NdArray;
  template <typename>
  friend class ExactChunks;

  NdViewOf(E* data, nd_detail::Layout layout) : data_(data), layout_(std::move(layout)) {}

  template <std::integral I>
  static std::uint64_t checked_index(I i) {
    if constexpr (std::is_signed_v<I>) {
      if (i < 0) [[unlikely]]
        panic("index {} is negative", i);
    }
    return static_cast<std::uint64_t>(i);
  }
  // Moves the first element; a view without elements keeps its pointer.
  void move_by(std::int64_t offset) {
    if (offset != 0 && !layout_.is_empty()) data_ += offset;
  }

  E* data_;
  nd_detail::Layout layout_;
};

// A view cut into blocks: along axis i the view of length L holds L / c
// blocks of length c (a remainder is left out; an axis of length 0 holds one
// block of length 0 when c is 0). Block g starts at index g[i] * c on every
// axis and keeps the view's strides.
template <typename E>
class ExactChunks {
 public:
  ExactChunks(const NdViewOf<E>& view, std::span<const std::uint64_t> chunk);

  // The number of blocks along every axis.
  std::span<const std::uint64_t> grid() const { return grid_.span(); }
  std::uint64_t count() const { return count_; }
  // Block number `flat`, counted in row-major order of the grid.
  NdViewOf<E> chunk(std::uint64_t flat) const;

 private:
  E* data_;
  nd_detail::Layout chunk_layout_;
  nd_detail::Dims grid_;
  nd_detail::Strides steps_;  // elements between neighbouring blocks, per axis
  std::uint64_t count_ = 0;
};

namespace nd_detail {
// The grid and the per-axis steps of ExactChunks; returns the block count.
std::uint64_t chunk_grid(const Layout& layout, std::span<const std::uint64_t> chunk,
                         Layout& chunk_layout, Dims& grid, Strides& steps);
std::int64_t chunk_offset(std::span<const std::uint64_t> grid, std::span<const std::int64_t> steps,
                          std::uint64_t flat);
}  // namespace nd_detail

template <typename E>
ExactChunks<E>::ExactChunks(const NdViewOf<E>& view, std::span<const std::uint64_t> chunk)
    : data_(view.data_) {
  count_ = nd_detail::chunk_grid(view.layout_, chunk, chunk_layout_, grid_, steps_);
}

template <typename E>
NdViewOf<E> ExactChunks<E>::chunk(std::uint64_t flat) const {
  if (flat >= count_) [[unlikely]]
    panic("chunk {} is out of range for {} chunks", flat, count_);
  NdViewOf<E> out(data_, chunk_layout_);
  out.move_by(nd_detail::chunk_offset(grid_, steps_, flat));
  return out;
}

// An owning n-dimensional array: row-major and contiguous, its storage
// zero-filled when allocated. Copies are deep.
template <typename T>
class NdArray {
  static_assert(NdElement<T>, "array elements must be trivially copyable values");

 public:
  using value_type = T;

  // An empty one-axis array.
  NdArray() : NdArray(std::array<std::uint64_t, 1>{0}) {}
  // An array of the given shape with every element zero.
  explicit NdArray(std::span<const std::uint64_t> shape) : layout_(nd_detail::row_major(shape)) {
    storage_.reset(nd_detail::allocate_zeroed(layout_.len(), sizeof(T)));
  }
  static NdArray zeros(std::span<const std::uint64_t> shape) { return NdArray(shape); }
  static NdArray zeros(std::initializer_list<std::uint64_t> shape) {
    return NdArray(std::span<const std::uint64_t>(shape.begin(), shape.size()));
  }
  // Every element `value`.
  static NdArray filled(std::span<const std::uint64_t> shape, const T& value) {
    NdArray out(shape);
    std::fill_n(out.ptr(), out.len(), value);
    return out;
  }
  static NdArray filled(std::initializer_list<std::uint64_t> shape, const T& value) {
    return filled(std::span<const std::uint64_t>(shape.begin(), shape.size()), value);
  }
  // The given elements in row-major order; an error when their number differs
  // from the shape's element count.
  static Result<NdArray> try_from_elements(std::span<const std::uint64_t> shape,
                                           std::span<const T> elements) {
    std::uint64_t n = nd_detail::element_count(shape);
    if (n != elements.size())
      return fail("shape {} needs {} elements but {} were given", dbg(nd_detail::to_dims(shape)), n,
                  elements.size());
    NdArray out(shape);
    if (n != 0) std::memcpy(static_cast<void*>(out.ptr()), elements.data(), n * sizeof(T));
    return out;
  }
  static NdArray from_elements(std::span<const std::uint64_t> shape, std::span<const T> elements) {
    return unwrap(try_from_elements(shape, elements));
  }
  static NdArray from_elements(std::initializer_list<std::uint64_t> shape,
                               std::initializer_list<T> elements) {
    return from_elements(std::span<const std::uint64_t>(shape.begin(), shape.size()),
                         std::span<const T>(elements.begin(), elements.size()));
  }
  // A rank-0 array holding `value`.
  static NdArray scalar(const T& value) { return filled(std::span<const std::uint64_t>(), value); }
  // An array whose element at every index i is f(i), f being called once per
  // index in row-major order with the index as a span of lengths.
  template <typename F>
  static NdArray from_fn(std::span<const std::uint64_t> shape, F&& f);
  template <typename F>
  static NdArray from_fn(std::initializer_list<std::uint64_t> shape, F&& f) {
    return from_fn(std::span<const std::uint64_t>(shape.begin(), shape.size()), std::forward<F>(f));
  }

  NdArray(const NdArray& other) : layout_(other.layout_) {
    storage_.reset(nd_detail::allocate_zeroed(layout_.len(), sizeof(T)));
    if (len() != 0) std::memcpy(static_cast<void*>(ptr()), other.ptr(), len() * sizeof(T));
  }
  NdArray(NdArray&& other) noexcept = default;
  NdArray& operator=(const NdArray& other) {
    if (this != &other) *this = NdArray(other);
    return *this;
  }
  NdArray& operator=(NdArray&& other) noexcept = default;

  std::size_t ndim() const { return layout_.ndim(); }
  std::span<const std::uint64_t> shape() const { return layout_.shape.span(); }
  std::span<const std::int64_t> strides() const { return layout_.strides.span(); }
  std::uint64_t len() const { return layout_.len(); }
  std::uint64_t len_of(std::size_t axis) const { return nd_detail::axis_len(layout_, axis); }
  bool is_empty() const { return layout_.is_empty(); }

  // The elements in row-major order.
  std::span<T> as_slice() { return {ptr(), len()}; }
  std::span<const T> as_slice() const { return {ptr(), len()}; }
  T* begin() { return ptr(); }
  T* end() { return ptr() + len(); }
  const T* begin() const { return ptr(); }
  const T* end() const { return ptr() + len(); }

  T& at(std::span<const std::uint64_t> index) {
    return ptr()[nd_detail::offset_of(layout_, index)];
  }
  const T& at(std::span<const std::uint64_t> index) const {
    return ptr()[nd_detail::offset_of(layout_, index)];
  }
  T& at(std::initializer_list<std::uint64_t> index) {
    return at(std::span<const std::uint64_t>(index.begin(), index.size()));
  }
  const T& at(std::initializer_list<std::uint64_t> index) const {
    return at(std::span<const std::uint64_t>(index.begin(), index.size()));
  }
  template <std::integral... I>
  T& operator()(I... index) {
    return view_mut()(index...);
  }
  template <std::integral... I>
  const T& operator()(I... index) const {
    return view()(index...);
  }

  // Views of the array. They borrow it, so they cannot be taken of a
  // temporary.
  NdView<T> view() const& { return NdView<T>(ptr(), layout_); }
  NdViewMut<T> view_mut() & { return NdViewMut<T>(ptr(), layout_); }
  operator NdView<T>() const& { return view(); }  // NOLINT: implicit on purpose
  NdView<T> view() const&& = delete;
  NdViewMut<T> view_mut() && = delete;
  operator NdView<T>() const&& = delete;

  NdView<T> permuted_axes(std::span<const std::size_t> axes) const& {
    return view().permuted_axes(axes);
  }
  NdView<T> permuted_axes(std::initializer_list<std::size_t> axes) const& {
    return view().permuted_axes(axes);
  }
  NdView<T> slice(std::span<const StridedRange> ranges) const& { return view().slice(ranges); }
  NdView<T> slice(std::initializer_list<StridedRange> ranges) const& {
    return view().slice(ranges);
  }
  NdView<T> slice_axis(std::size_t axis, const StridedRange& range) const& {
    return view().slice_axis(axis, range);
  }
  NdView<T> index_axis(std::size_t axis, std::uint64_t index) const& {
    return view().index_axis(axis, index);
  }
  NdView<T> insert_axis(std::size_t axis, std::uint64_t len = 1) const& {
    return view().insert_axis(axis, len);
  }
  NdView<T> broadcast(std::span<const std::uint64_t> shape) const& {
    return view().broadcast(shape);
  }
  NdView<T> broadcast(std::initializer_list<std::uint64_t> shape) const& {
    return view().broadcast(shape);
  }

  // The same elements in another shape of equal element count.
  Result<NdArray> try_into_shape(std::span<const std::uint64_t> shape) && {
    layout_ = NPU_TRY(nd_detail::reshape(layout_, shape));
    return std::move(*this);
  }
  NdArray into_shape(std::span<const std::uint64_t> shape) && {
    return unwrap(std::move(*this).try_into_shape(shape));
  }
  NdArray into_shape(std::initializer_list<std::uint64_t> shape) && {
    return std::move(*this).into_shape(std::span<const std::uint64_t>(shape.begin(), shape.size()));
  }

  std::vector<T> to_vec() const { return std::vector<T>(begin(), end()); }
  void fill(const T& value) { std::fill_n(ptr(), len(), value); }
  template <typename F>
  void for_each(F&& f) {
    for (T& e : as_slice()) f(e);
  }
  template <typename F>
  void for_each(F&& f) const {
    for (const T& e : as_slice()) f(e);
  }
  template <typename F>
  auto map(F&& f) const {
    return view().map(std::forward<F>(f));
  }

  friend bool operator==(const NdArray& a, const NdArray& b) requires std::equality_comparable<T> {
    return std::ranges::equal(a.shape(), b.shape()) && std::ranges::equal(a, b);
  }

 private:
  template <typename>
  friend class NdViewOf;

  T* ptr() const { return static_cast<T*>(storage_.get()); }

  std::unique_ptr<void, nd_detail::FreeDeleter> storage_;
  nd_detail::Layout layout_;
};

template <typename E>
NdArray<typename NdViewOf<E>::T> NdViewOf<E>::to_owned() const {
  NdArray<T> out(shape());
  if (!is_empty())
    nd_detail::copy_elements(out.ptr(), out.strides(), data_, strides(), shape(), sizeof(T));
  return out;
}

template <typename E>
std::vector<typename NdViewOf<E>::T> NdViewOf<E>::to_vec() const {
  std::vector<T> out;
  out.reserve(len());
  for_each([&](const T& e) { out.push_back(e); });
  return out;
}

template <typename E>
template <typename F>
auto NdViewOf<E>::map(F&& f) const
    -> NdArray<std::remove_cvref_t<std::invoke_result_t<F&, const T&>>> {
  using R = std::remove_cvref_t<std::invoke_result_t<F&, const T&>>;
  NdArray<R> out(shape());
  R* dst = out.as_slice().data();
  for_each([&](const T& e) { *dst++ = f(e); });
  return out;
}

template <typename E>
void NdViewOf<E>::assign(NdViewOf<const T> src) const requires kMutable {
  nd_detail::check_same_shape(shape(), src.shape());
  if (is_empty()) return;
  if (nd_detail::overlaps(data_, layout_, src.data_, src.layout_, sizeof(T))) {
    NdArray<T> copy = src.to_owned();
    nd_detail::copy_elements(data_, strides(), copy.ptr(), copy.strides(), shape(), sizeof(T));
    return;
  }
  nd_detail::copy_elements(data_, strides(), src.data_, src.strides(), shape(), sizeof(T));
}

template <typename T>
template <typename F>
NdArray<T> NdArray<T>::from_fn(std::span<const std::uint64_t> shape, F&& f) {
  NdArray out(shape);
  if (out.is_empty()) return out;
  nd_detail::Dims index(shape.size());
  T* dst = out.ptr();
  for (;;) {
    *dst++ = f(std::span<const std::uint64_t>(index.span()));
    std::size_t a = shape.size();
    for (;;) {
      if (a == 0) return out;
      --a;
      if (++index[a] < shape[a]) break;
      index[a] = 0;
    }
  }
}

// Calls f(a_element, b_element) for the elements of two views of equal shape,
// in row-major order; panics when the shapes differ.
template <typename A, typename B, typename F>
void zip_for_each(NdViewOf<A> a, NdViewOf<B> b, F&& f) {
  nd_detail::check_same_shape(a.shape(), b.shape());
  nd_detail::RowPlan plan = nd_detail::plan_rows(a.shape(), {a.strides(), b.strides()});
  const std::int64_t sa = plan.row_strides[0];
  const std::int64_t sb = plan.row_strides[1];
  nd_detail::walk_rows(plan, [&](const auto& off, std::uint64_t n) {
    A* pa = a.data() + off[0];
    B* pb = b.data() + off[1];
    std::int64_t oa = 0;
    std::int64_t ob = 0;
    for (std::uint64_t i = 0; i < n; ++i, oa += sa, ob += sb) f(pa[oa], pb[ob]);
  });
}

// A new array holding f(a_element, b_element) for two views of equal shape.
template <typename A, typename B, typename F>
auto zip_map(NdViewOf<A> a, NdViewOf<B> b, F&& f) {
  using R = std::remove_cvref_t<
      std::invoke_result_t<F&, const std::remove_const_t<A>&, const std::remove_const_t<B>&>>;
  nd_detail::check_same_shape(a.shape(), b.shape());
  NdArray<R> out(a.shape());
  R* dst = out.as_slice().data();
  zip_for_each(a, b, [&](const auto& x, const auto& y) { *dst++ = f(x, y); });
  return out;
}

// The matrix product of two two-axis views ([m, k] times [k, n]); panics when
// an operand does not have two axes or the inner lengths differ. Computed by
// Eigen, whose accumulation order is its own: for float and double only, and
// not for results that must be bit-exact.
template <typename T>
NdArray<T> matmul(NdView<T> a, NdView<T> b);
extern template NdArray<float> matmul<float>(NdView<float>, NdView<float>);
extern template NdArray<double> matmul<double>(NdView<double>, NdView<double>);

// Debug text: nested lists in row-major order, "[[1, 2], [3, 4]]"; a rank-0
// array is its element.
namespace nd_detail {
template <typename T>
void write_nested(std::string& out, NdView<T> view) {
  if (view.ndim() == 0) {
    write_debug(out, *view.data());
    return;
  }
  out += '[';
  for (std::uint64_t i = 0; i < view.len_of(0); ++i) {
    if (i != 0) out += ", ";
    write_nested(out, view.index_axis(0, i));
  }
  out += ']';
}
}  // namespace nd_detail

template <typename E>
void npu_debug(std::string& out, const NdViewOf<E>& view) {
  nd_detail::write_nested<std::remove_const_t<E>>(out, view);
}
template <typename T>
void npu_debug(std::string& out, const NdArray<T>& array) {
  nd_detail::write_nested<T>(out, array.view());
}

}  // namespace npu
