#include "ir_common/tensor/projection_copy.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "ir_common/tensor/projection_plan.h"
#include "ir_common/tensor/scalar_dispatch.h"
#include "ir_common/tensor/typed_view.h"
#include "utils/core/checked.h"

namespace npu {
namespace {

// A run of a projection's offsets along its innermost axis: first, first +
// step, ..., count offsets.
struct OffsetRow {
  std::int64_t first = 0;
  std::uint64_t count = 0;
  std::int64_t step = 0;
};

// The offsets of a projection, in the order of `Projection::offsets`, as
// runs along the innermost axis. The first and the last offset of every run
// are computed with overflow checks; the offsets between them lie between
// them, so none of them overflows either.
class OffsetRows {
 public:
  explicit OffsetRows(const Projection& projection)
      : axes_(projection.axes), base_(projection.base) {
    for (const AxisDesc& d : axes_) {
      if (d.size == 0) done_ = true;
    }
    if (!axes_.empty()) index_.assign(axes_.size() - 1, 0);
  }

  bool next(OffsetRow& row) {
    if (done_) return false;
    const std::size_t outer = index_.size();
    std::int64_t first = base_;
    for (std::size_t i = 0; i < outer; ++i) {
      first = checked_add(first, checked_mul(narrow<std::int64_t>(index_[i]), axes_[i].stride));
    }
    if (axes_.empty()) {
      row = {first, 1, 0};
      done_ = true;
      return true;
    }
    const AxisDesc& inner = axes_.back();
    checked_add(first, checked_mul(narrow<std::int64_t>(inner.size - 1), inner.stride));
    row = {first, inner.size, inner.stride};
    std::size_t k = outer;
    for (;;) {
      if (k == 0) {
        done_ = true;
        break;
      }
      --k;
      if (++index_[k] < axes_[k].size) break;
      index_[k] = 0;
    }
    return true;
  }

 private:
  std::vector<AxisDesc> axes_;
  std::int64_t base_;
  std::vector<std::uint64_t> index_;
  bool done_ = false;
};

// The number of offsets of a projection, or nothing when it exceeds 64 bits.
std::optional<std::uint64_t> offset_count(const Projection& projection) {
  std::uint64_t n = 1;
  bool overflow = false;
  for (const AxisDesc& d : projection.axes) {
    if (d.size == 0) return 0;
    auto product = try_mul(n, d.size);
    if (!product) overflow = true;
    n = product.value_or(0);
  }
  if (overflow) return std::nullopt;
  return n;
}

bool within(std::int64_t offset, std::uint64_t len) {
  return offset >= 0 && static_cast<std::uint64_t>(offset) < len;
}

// The offset of element k of a run. Every k x step up to the last element
// fits: the last offset was computed with checks.
std::int64_t offset_at(const OffsetRow& row, std::uint64_t k) {
  return row.first + static_cast<std::int64_t>(k) * row.step;
}

// Whether every offset of a run lies in [0, len).
bool row_within(const OffsetRow& row, std::uint64_t len) {
  const std::int64_t last = offset_at(row, row.count - 1);
  return within(std::min(row.first, last), len) && within(std::max(row.first, last), len);
}

// |a - b|, exact for any two values.
std::uint64_t distance(std::int64_t a, std::int64_t b) {
  return a > b ? static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b)
               : static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
}

// Copies the source elements of one run of offsets into `count` consecutive
// destination elements of W bytes; offsets outside [0, len) are skipped.
template <std::size_t W>
void copy_row(std::uint8_t* dst, const OffsetRow& row, const std::uint8_t* src, std::uint64_t len) {
  if (row_within(row, len)) {
    if (row.step == 1) {
      std::memcpy(dst, src + static_cast<std::uint64_t>(row.first) * W, row.count * W);
      return;
    }
    for (std::uint64_t k = 0; k < row.count; ++k) {
      std::memcpy(dst + k * W, src + static_cast<std::uint64_t>(offset_at(row, k)) * W, W);
    }
    return;
  }
  for (std::uint64_t k = 0; k < row.count; ++k) {
    const std::int64_t offset = offset_at(row, k);
    if (within(offset, len))
      std::memcpy(dst + k * W, src + static_cast<std::uint64_t>(offset) * W, W);
  }
}

// Fills consecutive destination rows from a block of runs of equal length
// and step. When the runs lie wholly in the source, each read of a run moves
// to another cache line and the next run starts within the same line (a
// transpose), they are copied column by column, so that the runs share the
// lines they read.
template <std::size_t W>
void copy_rows(std::uint8_t* dst, std::span<const OffsetRow> block, const std::uint8_t* src,
               std::uint64_t len) {
  constexpr std::uint64_t kLineElements = 64 / W;
  const std::uint64_t count = block.front().count;
  const std::int64_t step = block.front().step;
  bool by_columns = block.size() > 1 && distance(step, 0) >= kLineElements &&
                    distance(block[1].first, block[0].first) < kLineElements;
  for (const OffsetRow& row : block) by_columns = by_columns && row_within(row, len);
  if (!by_columns) {
    for (std::size_t b = 0; b < block.size(); ++b)
      copy_row<W>(dst + b * count * W, block[b], src, len);
    return;
  }
  for (std::uint64_t k = 0; k < count; ++k) {
    for (std::size_t b = 0; b < block.size(); ++b) {
      const auto offset = static_cast<std::uint64_t>(offset_at(block[b], k));
      std::memcpy(dst + (b * count + k) * W, src + offset * W, W);
    }
  }
}

template <typename T>
Result<void> gather_as(Tensor& tensor, const Projection& projection, const Buffer& source) {
  constexpr std::size_t w = sizeof(T);
  NdViewMut<T> view = NPU_TRY(array_view_mut<T>(tensor));
  std::span<const T> elements = source.as_slice_of<T>();
  auto count = offset_count(projection);
  if (!count || *count != view.len()) panic_unequal_length();
  // Elements are moved as bytes, so that no value is read as T (a Bool
  // source byte other than 0 and 1 is copied as it is).
  const auto* src = reinterpret_cast<const std::uint8_t*>(elements.data());
  const std::uint64_t len = elements.size();
  OffsetRows rows(projection);
  OffsetRow row;
  if (auto dense = view.as_slice()) {
    auto* dst = reinterpret_cast<std::uint8_t*>(dense->data());
    std::array<OffsetRow, 16> block;
    for (;;) {
      std::size_t n = 0;
      while (n < block.size() && rows.next(block[n])) ++n;
      if (n == 0) return {};
      copy_rows<w>(dst, std::span<const OffsetRow>(block.data(), n), src, len);
      dst += n * block[0].count * w;
    }
  }
  // The stored sizes step over the padding of an aligned innermost axis.
  std::uint64_t k = 0;
  std::int64_t offset = 0;
  row.count = 0;
  view.for_each([&](T& element) {
    if (k == row.count) {
      rows.next(row);
      k = 0;
      offset = row.first;
    } else {
      offset += row.step;
    }
    ++k;
    if (within(offset, len)) {
      std::memcpy(&element, src + static_cast<std::uint64_t>(offset) * w, w);
    }
  });
  return {};
}

}  // namespace

Result<void> gather_from(Tensor& tensor, const Projection& projection, const Buffer& source) {
  // The source may be the buffer replaced here; this reference keeps it.
  const Buffer kept = source;
  tensor.buffer = Buffer::create(tensor.size_in_bytes());
  return visit_scalar(tensor.element_type.kind(), [&]<typename T>(Scalar<T>) {
    return gather_as<T>(tensor, projection, kept);
  });
}

Result<void> scatter_from(Tensor& tensor, std::span<const AxisTagSize> axes, const Buffer& source) {
  const std::uint64_t w = tensor.element_type.size_in_bytes();
  ProjectionIndexPlan plan = NPU_TRY(projection_index_plan(tensor, axes));
  // The source may be the tensor's own buffer; with this reference the write
  // below copies the memory first and the source keeps its bytes.
  const Buffer kept = source;
  if (tensor.buffer.empty()) tensor.buffer = Buffer::create(tensor.size_in_bytes());
  std::span<std::uint8_t> dst = tensor.buffer.as_mut_slice();
  std::span<const std::uint8_t> src = kept.as_slice();
  const std::uint64_t available = src.size() / w;
  const std::vector<std::uint64_t>& sizes = plan.sizes;
  if (std::find(sizes.begin(), sizes.end(), 0) != sizes.end()) return {};
  std::vector<std::uint64_t> index(sizes.size(), 0);
  for (std::uint64_t i = 0;; ++i) {
    std::uint64_t begin = checked_mul(projection_element_offset(0, index, plan.records), w);
    std::uint64_t end = checked_add(begin, w);
    if (end > dst.size()) {
      panic("range end index {} out of range for slice of length {}", end, dst.size());
    }
    if (i < available) std::memcpy(dst.data() + begin, src.data() + i * w, w);
    std::size_t k = sizes.size();
    for (;;) {
      if (k == 0) return {};
      --k;
      if (++index[k] < sizes[k]) break;
      index[k] = 0;
    }
  }
}

}  // namespace npu
