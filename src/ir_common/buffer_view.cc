// Typed n-dimensional views of buffer bytes.
#include <cstring>

#include "ir_common/buffer.h"
#include "ir_common/element_type.h"
#include "ir_common/shape_with_stride.h"
#include "numeric/int4.h"
#include "utils/algo/ndarray.h"
#include "utils/core/checked.h"
#include "utils/core/text.h"

namespace npu {
namespace {

// The element strides of a layout as the signed strides of an array view.
std::vector<std::int64_t> signed_strides(const ShapeWithStride& layout) {
  std::vector<std::uint64_t> strides = layout.strides();
  std::vector<std::int64_t> out;
  out.reserve(strides.size());
  for (std::uint64_t s : strides) out.push_back(narrow<std::int64_t>(s));
  return out;
}

// The element just past the view: offset + extent; the byte count of that
// many elements of `size` bytes must fit 64 bits.
std::uint64_t view_end(const ShapeWithStride& layout, std::uint64_t offset, std::uint64_t size) {
  std::uint64_t end = checked_add(offset, layout.extent());
  (void)checked_mul(end, size);
  return end;
}

}  // namespace

template <typename T>
Result<NdViewOf<const T>> Buffer::array_view(ShapeWithStride layout, std::uint64_t offset) const& {
  std::uint64_t end = view_end(layout, offset, sizeof(T));
  auto bytes = as_slice();
  if (end * sizeof(T) > bytes.size()) {
    return fail("shape range exceeds the buffer({}):\n{}", bytes.size(), dbg(layout));
  }
  std::vector<std::int64_t> strides = signed_strides(layout);
  if (end != 0) check_alignment(bytes.data(), alignof(T));
  std::span<const T> memory(reinterpret_cast<const T*>(bytes.data()), bytes.size() / sizeof(T));
  return NdViewOf<const T>::from_parts(memory, layout.shape, strides, offset);
}

template <typename T>
Result<NdViewOf<T>> Buffer::array_view_mut(ShapeWithStride layout, std::uint64_t offset) & {
  std::uint64_t end = view_end(layout, offset, sizeof(T));
  std::uint64_t used = as_slice().size();
  if (end * sizeof(T) > used) {
    return fail("shape range exceeds the buffer({}):\n{}", used, dbg(layout));
  }
  std::vector<std::int64_t> strides = signed_strides(layout);
  auto bytes = as_mut_slice();
  if (end != 0) check_alignment(bytes.data(), alignof(T));
  std::span<T> memory(reinterpret_cast<T*>(bytes.data()), bytes.size() / sizeof(T));
  return NdViewOf<T>::from_parts(memory, layout.shape, strides, offset);
}

#define NPU_SCALAR_TYPE(T, name)                                                                   \
  template Result<NdViewOf<const T>> Buffer::array_view<T>(ShapeWithStride, std::uint64_t) const&; \
  template Result<NdViewOf<T>> Buffer::array_view_mut<T>(ShapeWithStride, std::uint64_t)&;
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE

Result<NdArray<i4>> Buffer::unpack_i4_array(ShapeWithStride layout, std::uint64_t offset) const {
  auto bytes = as_slice();
  std::vector<i4> values;
  values.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    values.push_back(i4::from_nibble(b));
    values.push_back(i4::from_nibble(static_cast<std::uint8_t>(b >> 4)));
  }
  std::uint64_t end = checked_add(offset, layout.extent());
  if (end > values.size()) return fail("shape range exceeds the buffer");
  std::vector<std::int64_t> strides = signed_strides(layout);
  return NdView<i4>::from_parts(values, layout.shape, strides, offset).to_owned();
}

}  // namespace npu
