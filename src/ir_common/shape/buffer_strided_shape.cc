#include "ir_common/shape/buffer_strided_shape.h"

#include <array>

#include "utils/core/checked.h"
#include "utils/present/text_table.h"

namespace npu {

namespace {

void check_bases(const BufferStridedShape& s) {
  if (s.partitioning_shape.base != 0)
    panic("assertion `left == right` failed\n  left: {}\n right: 0", s.partitioning_shape.base);
  if (s.tail_shape.base != 0)
    panic("assertion `left == right` failed\n  left: {}\n right: 0", s.tail_shape.base);
}

}  // namespace

std::size_t BufferStridedShape::ndim() const {
  return partitioning_shape.axes.size() + in_slice_shape.axes.size() + tail_shape.axes.size();
}

const AxisDesc& BufferStridedShape::axis(AxisIndex position) const {
  std::size_t p = position.index();
  for (const Projection* list : {&partitioning_shape, &in_slice_shape, &tail_shape}) {
    if (p < list->axes.size()) return list->axes[p];
    p -= list->axes.size();
  }
  panic_out_of_bounds(ndim(), position.index());
}

AxisDesc& BufferStridedShape::axis_mut(AxisIndex position) {
  return const_cast<AxisDesc&>(std::as_const(*this).axis(position));
}

ArrayLayout BufferStridedShape::array_view() const {
  check_bases(*this);
  ArrayLayout v;
  for (const Projection* list : {&partitioning_shape, &in_slice_shape, &tail_shape}) {
    for (const AxisDesc& d : list->axes) {
      v.sizes.push_back(d.size);
      v.strides.push_back(narrow<std::uint64_t>(d.stride));
    }
  }
  v.offset = narrow<std::uint64_t>(in_slice_shape.base);
  return v;
}

std::uint64_t BufferStridedShape::memory_span() const {
  check_bases(*this);
  std::uint64_t span = narrow<std::uint64_t>(in_slice_shape.base);
  for (const Projection* list : {&partitioning_shape, &in_slice_shape, &tail_shape}) {
    for (const AxisDesc& d : list->axes) {
      if (d.size == 0) return 0;
      span = checked_add(span, checked_mul(d.size - 1, narrow<std::uint64_t>(d.stride)));
    }
  }
  return checked_add<std::uint64_t>(span, 1);
}

void BufferStridedShape::set_offset(std::uint64_t offset) {
  in_slice_shape.base = narrow<std::int64_t>(offset);
}

std::string BufferStridedShape::pretty() const {
  utils::TextTable table;
  std::array<Projection, 3> lists{partitioning_shape, in_slice_shape, tail_shape};
  table.add_row(projection_table_row(lists, 0, 3));
  return "BufferStridedShape\n" + table.render();
}

void npu_display(std::string& out, const BufferStridedShape& s) {
  out += "BufferStridedShape\n";
  out += to_display(s.partitioning_shape);
  out += '\n';
  out += to_display(s.in_slice_shape);
  out += '\n';
  out += to_display(s.tail_shape);
  out += "\ntail_shape_alignment: ";
  out += std::to_string(s.tail_shape_alignment);
}

}  // namespace npu
