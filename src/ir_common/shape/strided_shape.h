#pragma once
// A strided view of tensor data: axes with sizes, element strides and tags,
// and the element offset at which the view starts. Slicing, stepping and
// broadcasting rewrite the axes and the offset; no data moves.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ir_common/access/projection.h"
#include "ir_common/axis/axis_desc.h"
#include "ir_common/axis_index.h"
#include "ir_common/shape/array_layout.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu::stored {
class Writer;
class Reader;
}  // namespace npu::stored

namespace npu {

struct LabeledShape;
struct UnlabeledShape;
struct TaggedShape;

// Restricts one axis to [start, start + length); only step 1 is accepted.
struct AxisSlice {
  AxisIndex axis;
  std::uint64_t start = 0;
  std::uint64_t length = 0;
  std::uint64_t step = 1;
  NPU_RECORD(AxisSlice, axis, start, length, step)
};

// One axis of a slice of a larger buffer.
struct AxisSliceSpec {
  AxisTag tag;
  std::uint64_t start = 0;
  std::uint64_t length = 0;
  std::uint64_t stride = 0;
};

struct StridedShape {
  std::vector<AxisDesc> axes;
  std::uint64_t offset = 0;
  NPU_RECORD(StridedShape, axes, offset)

  // "Negative strides are not supported." when a stride is below 0.
  static Result<StridedShape> new_checked(std::vector<AxisDesc> axes, std::uint64_t offset);
  // Row-major strides over the tagged axes of the shape, offset 0.
  static StridedShape contiguous(const LabeledShape& shape);
  static StridedShape contiguous(const UnlabeledShape& shape);
  static StridedShape contiguous(const TaggedShape& shape);
  static StridedShape contiguous_entries(std::span<const AxisTagSize> entries);
  // Axes {tag, length, stride}; offset the sum of start * stride.
  static StridedShape from_axis_slices(std::span<const AxisSliceSpec> slices);
  // Axes copied; offset the base (a negative base stops).
  static StridedShape from_projection(const Projection& p);

  std::size_t ndim() const { return axes.size(); }
  void set_offset(std::uint64_t o) { offset = o; }

  // Applies the slices in order; "step != 1 is not supported, use stride()"
  // ends the loop, the slices before it staying applied.
  Result<void> slice(std::span<const AxisSlice> slices);
  // Restricts the axes from `first` on to [0, lengths[i]).
  void slice_to_lengths(std::size_t first, std::span<const std::uint64_t> lengths);
  // Keeps every step-th element of the first axis carrying the tag.
  void step_axis(const AxisTag& tag, std::uint64_t step);
  // Appends an innermost axis of stride 0.
  void push_broadcast_axis(std::uint64_t size, AxisTag tag);
  // The axis becomes the window positions followed by a window axis.
  void sliding_window(std::size_t axis, std::uint64_t window);
  // New axis k is old axis permutation[k].
  void permute(std::span<const std::uint64_t> permutation);

  // Elements from the buffer start to one past the last element reached.
  std::uint64_t memory_span() const;
  // Sizes, strides (a negative stride stops) and offset.
  ArrayLayout memory_view() const;

  // The table form: tags, sizes, strides and the offset; empty for no axes.
  std::string pretty() const;
};

// "[N=(size: 1, stride: 3), ...]\noffset: 0".
void npu_display(std::string& out, const StridedShape& s);

// Stored form: the axes as a list of `AxisTagSizeStride` (tag, size, stride:
// the tag first, unlike the in-memory `AxisDesc`), then the offset as u64.
std::uint64_t npu_stored_size(const StridedShape& s);
void npu_stored_write(stored::Writer& w, const StridedShape& s);
void npu_stored_read(stored::Reader& r, StridedShape& s);

// Edits a strided shape as a projection whose base is its offset; the
// projection is written back when the view ends.
class StridedView {
 public:
  explicit StridedView(StridedShape& shape);
  ~StridedView() noexcept(false);
  StridedView(const StridedView&) = delete;
  StridedView& operator=(const StridedView&) = delete;

  Projection& projection() { return projection_; }

 private:
  StridedShape& shape_;
  Projection projection_;
  int uncaught_;
};

}  // namespace npu
