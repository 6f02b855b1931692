#pragma once
// A tensor layout as an ordered list of tagged axes, outermost first, and the
// original (logical) shape of a tensor before it is laid out.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ir_common/access/projection.h"
#include "ir_common/axis/axis_desc.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

class TensorShape;
struct StridedShape;

struct TaggedShape {
  std::vector<AxisTagSize> entries;
  NPU_TUPLE(TaggedShape, entries)

  TaggedShape() = default;
  explicit TaggedShape(std::vector<AxisTagSize> e) : entries(std::move(e)) {}

  // The tagged axis list of a labeled, unlabeled, tagged or strided shape, or
  // "cannot convert into OriginalShape from {}".
  static Result<TaggedShape> try_from_shape(const TensorShape& shape);
  // The contiguous strided form of such a shape (a strided shape is copied);
  // any other kind stops.
  static StridedShape to_strided_shape(const TensorShape& shape);

  std::size_t len() const { return entries.size(); }
  const std::vector<AxisTagSize>& iter() const { return entries; }
  std::uint64_t volume() const;
  const AxisTagSize* get(std::size_t position) const;
  const AxisTagSize* find_tag(const AxisTag& tag) const;
  std::optional<std::size_t> position(const AxisSelector& selector) const;

  // Removes the first entry carrying the tag, or "invalid index".
  Result<void> remove_tag(const AxisTag& tag);
  // Splits an entry into outer and inner entries, or "split (axis_index: {},
  // inner_size: {}) is not valid on shape({})".
  Result<void> split(std::size_t position, std::uint64_t inner_size);
  Result<void> split_axis(const AxisSelector& selector, std::uint64_t inner_size);
  void split_ceil(std::size_t position, std::uint64_t inner_size);
  // Entries [begin, end) become one entry {tag, product of their sizes}.
  void merge_range(std::size_t begin, std::size_t end, const AxisTag& tag);
  // The first run of entries equal to `pattern` becomes one entry.
  void merge_run(std::span<const AxisTagSize> pattern, const AxisTag& tag);
  // Splits so that the entries from the returned position inward hold exactly
  // `alignment` elements.
  Result<std::size_t> split_by_alignment(std::uint64_t alignment);
  TaggedShape coalesce_untagged() const;
  void normalize();
  void sort_by_stride();
  void permute(std::span<const std::uint64_t> positions);
  TaggedShape with_unit_strides() const;
  void align_axis_size(std::size_t position, std::uint64_t alignment);
  Projection to_contiguous_projection() const;

  // The two-row table of tags and sizes.
  std::string pretty() const;
};

// "[N=1, C=3]" (the debug form is "TaggedShape([N=1, C=3])").
void npu_display(std::string& out, const TaggedShape& s);

// A tagged shape in the role of a tensor's logical layout.
using OriginalShape = TaggedShape;

}  // namespace npu
