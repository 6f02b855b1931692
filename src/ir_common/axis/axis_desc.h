#pragma once
// One axis of an access pattern (`AxisDesc`: size, element stride, tag) with
// its arithmetic, and the tag-and-size pair (`AxisTagSize`) of the tagged and
// buffer shapes with the conversions between the two.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ir_common/axis/axis_tag.h"
#include "utils/core/record.h"
#include "utils/present/text_table.h"

namespace npu {

struct AxisDesc {
  std::uint64_t size = 0;
  std::int64_t stride = 0;
  AxisTag tag;
  NPU_RECORD(AxisDesc, size, stride, tag)

  AxisDesc() = default;
  // A plain axis: {size, stride 0, no tag}.
  explicit AxisDesc(std::uint64_t size) : size(size) {}
  AxisDesc(std::uint64_t size, std::int64_t stride, AxisTag tag)
      : size(size), stride(stride), tag(std::move(tag)) {}

  // Keeps elements [begin, end); returns begin * stride.
  std::int64_t slice(std::uint64_t begin, std::uint64_t end);
  // Keeps elements [begin, end].
  std::int64_t slice_inclusive(std::uint64_t begin, std::uint64_t end);
  // This axis becomes the inner part of size k; the outer part is returned.
  // Nothing (and no change) when the size is not a multiple of k.
  std::optional<AxisDesc> split_exact(std::uint64_t k);
  // The same with the outer size rounded up; returns the outer part and the
  // remainder (size + k - 1) mod k.
  std::pair<AxisDesc, std::uint64_t> split_ceil(std::uint64_t k);
  // Keeps every a-th element; returns (size + a - 1) mod a.
  std::uint64_t step_by(std::uint64_t a);
  // This axis becomes the window positions; returns the window axis.
  AxisDesc sliding_window(std::uint64_t k, AxisTag positions_tag, AxisTag window_tag);
  // The inverse of sliding_window, applied to the positions axis.
  bool merge_window(const AxisDesc& window);
  // Whether outer and inner form one contiguous axis of fewer than 65536
  // elements, and the merged size.
  static std::pair<bool, std::uint64_t> can_merge(const AxisDesc& outer, const AxisDesc& inner);
  // Merges the outer axis into this inner axis when can_merge holds.
  bool merge_inner(const AxisDesc& outer);
  void align_size_to(std::uint64_t a);
  void grow(std::uint64_t n);
  void expand_to_unit_stride();
  // Keeps element e repeated c times (stride 0); returns e * stride.
  std::int64_t broadcast_element(std::uint64_t e, std::uint64_t c);
  // The stride is a multiple of the SRAM access width.
  bool stride_is_sram_aligned() const;
  static std::optional<AxisDesc> common_sub_axis(AxisDesc x, const AxisDesc& y);
  static std::optional<std::pair<AxisDesc, AxisDesc>> split_by_span(const AxisDesc& a,
                                                                    const AxisDesc& b);
};

// "H/o=4:128".
void npu_display(std::string& out, const AxisDesc& d);

// A three-row text table of the axes: tags, sizes, strides.
std::string axis_desc_table(std::span<const AxisDesc> axes);
// Adds the three rows of that table (tags, sizes, strides) to `table`.
void add_axis_desc_rows(utils::TextTable& table, std::span<const AxisDesc> axes);
// The first descriptor whose tag label text is the letter's text (stops when
// there is none).
const AxisDesc& find_axis_desc_by_axis(std::span<const AxisDesc> axes, Axis a);

// An axis given by its tag and size.
struct AxisTagSize {
  AxisTag tag;
  std::uint64_t size = 0;
  NPU_RECORD(AxisTagSize, tag, size)

  AxisTagSize() = default;
  AxisTagSize(AxisTag tag, std::uint64_t size) : tag(std::move(tag)), size(size) {}

  // Exact split: this becomes the inner entry of size factor; the outer entry
  // is returned, or nothing (no change) when the size is not a multiple.
  std::optional<AxisTagSize> split(std::uint64_t factor);
  AxisTagSize split_ceil(std::uint64_t factor);
  void align_size_to(std::uint64_t alignment);
  void dilate(std::uint64_t factor);
  static AxisTagSize merge(const AxisTagSize& outer, const AxisTagSize& inner);
  static bool can_merge(const AxisTagSize& outer, const AxisTagSize& inner);
  bool overlaps(const AxisTagSize& other) const;
  bool is_in(std::span<const AxisTagSize> list) const;

  // LabelStride(t, s) -> {size, s, Label(t)}; nothing otherwise.
  std::optional<AxisDesc> to_axis_desc() const;
  // LabelStride(t, s) -> {size, s, LabelStride(t, s)}; nothing otherwise.
  std::optional<AxisDesc> to_axis_desc_keep_tag() const;
  // None -> (None, size); Label(t) -> (LabelStride(t, stride), size); nothing
  // for a LabelStride tag or a negative stride.
  static std::optional<AxisTagSize> from_axis_desc(const AxisDesc& d);
  static AxisTagSize window_merge(const AxisTagSize& a, const AxisTagSize& b);
  static std::optional<std::vector<AxisTagSize>> split_by_span(const AxisTagSize& a,
                                                               const AxisTagSize& b);
};

// "N=1" in both text forms.
void npu_display(std::string& out, const AxisTagSize& e);
inline void npu_debug(std::string& out, const AxisTagSize& e) {
  npu_display(out, e);
}

// An axis of a strided layout with its tag.
struct AxisTagSizeStride {
  AxisTag tag;
  std::uint64_t size = 0;
  std::int64_t stride = 0;
  NPU_RECORD(AxisTagSizeStride, tag, size, stride)
};

// "{tag}=(size: {}, stride: {})".
void npu_display(std::string& out, const AxisTagSizeStride& e);
inline void npu_debug(std::string& out, const AxisTagSizeStride& e) {
  npu_display(out, e);
}

// A tile of a vector-register-file indexer: the tiled axis by position and
// the tile's size along it.
struct TileAxisSize {
  std::uint64_t index = 0;
  std::uint64_t size = 0;
  NPU_RECORD(TileAxisSize, index, size)
};

// A list in bracketed display form: "[a, b]".
template <typename T>
void append_display_list(std::string& out, std::span<const T> list) {
  out += '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i != 0) out += ", ";
    write_display(out, list[i]);
  }
  out += ']';
}
template <typename T>
std::string display_list(std::span<const T> list) {
  std::string out;
  append_display_list(out, list);
  return out;
}

}  // namespace npu
