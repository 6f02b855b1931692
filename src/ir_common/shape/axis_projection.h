#pragma once
// Axis projections of the tensor-unit instruction builders: each operand is an
// ordered list of named axes, each seen through a window on one tensor axis,
// plus tile axes that exist only as loop counts. Axes are split, tiled, slid
// and reordered to fit the hardware loops.

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ir_common/axis/axis.h"
#include "ir_common/axis/ordered_map.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

struct LoweredActivationShape;

// The name of one axis: which tensor, which letter, and its place in the split
// tree (splitting p gives the inner part 2p+1 and the outer part 2p+2).
struct ProjectionAxis {
  std::uint64_t shape_id = 0;
  Axis shape_axis = Axis::Width;
  std::uint64_t partition_index = 0;
  NPU_RECORD(ProjectionAxis, shape_id, shape_axis, partition_index)

  ProjectionAxis() = default;
  explicit ProjectionAxis(Axis a) : shape_axis(a) {}
  ProjectionAxis(std::uint64_t id, Axis a, std::uint64_t index)
      : shape_id(id), shape_axis(a), partition_index(index) {}

  ProjectionAxis inner_child() const;
  ProjectionAxis outer_child() const;
  // (outer child, inner child).
  std::pair<ProjectionAxis, ProjectionAxis> split_children() const;
  // "name_letter_index", or "name_letter" for index 0.
  std::string named(const std::map<std::uint64_t, std::string>& names) const;
};
// "C", "0_C_1", "2_Ho_0".
void npu_display(std::string& out, const ProjectionAxis& a);

// The window through which a projection axis sees its tensor axis.
struct ShapeView {
  std::uint64_t size = 0;
  std::int64_t offset = 0;
  std::uint64_t slice_size = 0;
  NPU_RECORD(ShapeView, size, offset, slice_size)

  static ShapeView fresh(std::uint64_t n) { return ShapeView{n, 0, n}; }
  // Divides the three numbers when all are multiples of the divisor, else
  // "ShapeView({}) should be aligned with divisor({})" (the view unchanged).
  Result<ShapeView> divide(std::uint64_t divisor);
};
// "16(4,8)" or "16".
void npu_display(std::string& out, const ShapeView& v);

// The loop order of a computation, outermost first.
struct AxisOrder {
  OrderedSet<ProjectionAxis> axes;
  NPU_RECORD(AxisOrder, axes)

  std::size_t index_of(const ProjectionAxis& a) const;
  Result<ProjectionAxis> reverse_index(std::uint64_t i) const;
  std::vector<ProjectionAxis> to_list() const { return axes.keys(); }
  std::size_t len() const { return axes.size(); }
  // The target replaced in place by its outer and inner children.
  static Result<AxisOrder> split_axis(AxisOrder order, const ProjectionAxis& target);
  std::string named(const std::map<std::uint64_t, std::string>& names) const;
};
// "[a, b]".
void npu_display(std::string& out, const AxisOrder& o);

class AxisProjection {
 public:
  OrderedMap<ProjectionAxis, ShapeView> views;
  OrderedMap<ProjectionAxis, std::uint64_t> tiles;
  OrderedMap<ProjectionAxis, ShapeView> saved_views;
  OrderedMap<ProjectionAxis, ProjectionAxis> inner_of;
  OrderedMap<ProjectionAxis, ProjectionAxis> source_of;
  NPU_RECORD(AxisProjection, views, tiles, saved_views, inner_of, source_of)

  // One view axis per axis of the shape, linked inner to outer.
  static AxisProjection from_lowered_activation(const LoweredActivationShape& shape);

  // ---- queries ----
  bool contains(const ProjectionAxis& a) const;
  std::optional<std::uint64_t> size_of(const ProjectionAxis& a) const;
  std::optional<ShapeView> get_view(const ProjectionAxis& a) const;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> view_extent(const ProjectionAxis& a) const;
  AxisOrder axis_order() const;
  std::strong_ordering compare_positions(const ProjectionAxis& a, const ProjectionAxis& b) const;
  bool precedes(const ProjectionAxis& a, const ProjectionAxis& b) const;
  bool any_precedes(const AxisProjection& other, const ProjectionAxis& a) const;
  Result<ProjectionAxis> reverse_axis(std::uint64_t i) const;
  Result<std::uint64_t> stride_of(const ProjectionAxis& a, std::uint64_t accumulator) const;
  Result<std::uint64_t> element_stride(const ProjectionAxis& a) const;
  ProjectionAxis root_axis(const ProjectionAxis& a) const;
  std::uint64_t volume(std::span<const ProjectionAxis> axes) const;
  Result<std::int64_t> base_offset(std::span<const ProjectionAxis> axes,
                                   std::int64_t divisor) const;
  Result<std::vector<std::uint64_t>> permuted_sizes(const AxisOrder& order, bool trusted) const;

  // ---- updates in place ----
  void slice_axis(const ProjectionAxis& a, std::int64_t delta, std::uint64_t n);
  void set_slice_size(const ProjectionAxis& a, std::uint64_t n);
  Result<void> set_axis_size(const ProjectionAxis& a, std::uint64_t n);
  Result<void> align_axis(const ProjectionAxis& a, std::uint64_t alignment);
  void compact_views();
  Result<void> replace_axis(const ProjectionAxis& old_axis, const ProjectionAxis& new_axis);
  Result<void> remove_axis(const ProjectionAxis& a);

  // ---- consuming operations ----
  static Result<AxisProjection> tile(AxisProjection p, const ProjectionAxis& a,
                                     std::uint64_t count);
  static Result<AxisProjection> tile_like(AxisProjection p, std::span<const ProjectionAxis> axes,
                                          const AxisProjection& other);
  static Result<AxisProjection> retile(AxisProjection p, std::span<const ProjectionAxis> axes);
  static Result<AxisProjection> split(AxisProjection p, const ProjectionAxis& target,
                                      std::uint64_t inner_size);
  static Result<AxisProjection> split_to_outer(AxisProjection p, const ProjectionAxis& target,
                                               std::uint64_t outer_size);
  static Result<AxisProjection> slide(AxisProjection p, const ProjectionAxis& target,
                                      std::uint64_t pad_begin, std::uint64_t pad_end,
                                      std::uint64_t stride, std::uint64_t dilation,
                                      std::uint64_t kernel);
  static Result<AxisProjection> permute_like(const AxisProjection& p, const AxisOrder& order,
                                             bool trusted);

  std::string named(const std::map<std::uint64_t, std::string>& names) const;
};

// "[{4} 1 x 16(0,8)] {0_Co_1} N x C".
void npu_display(std::string& out, const AxisProjection& p);

}  // namespace npu
