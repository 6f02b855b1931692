#include "ir_common/tensor/buffer_view.h"

#include <vector>

#include "numeric/float8.h"
#include "numeric/half.h"
#include "utils/checked.h"
#include "utils/text.h"

namespace npu::tensor_detail {
namespace {

// The element strides of a view as the array facility takes them.
std::vector<std::int64_t> signed_strides(const ArrayLayout& layout) {
  std::vector<std::int64_t> out(layout.sizes.size());
  if (layout.strides.empty()) {
    std::int64_t step = 1;
    for (std::size_t i = layout.sizes.size(); i-- > 0;) {
      out[i] = step;
      if (layout.sizes[i] != 0) step = checked_mul(step, narrow<std::int64_t>(layout.sizes[i]));
    }
    return out;
  }
  if (layout.strides.size() != layout.sizes.size())
    panic("assertion `left == right` failed\n  left: {}\n right: {}", layout.sizes.size(),
          layout.strides.size());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = narrow<std::int64_t>(layout.strides[i]);
  return out;
}

template <typename T>
std::span<T> typed_span(std::uint8_t* data, std::uint64_t bytes) {
  if (reinterpret_cast<std::uintptr_t>(data) % alignof(T) != 0)
    panic("buffer memory is not aligned for elements of {} bytes", sizeof(T));
  return {reinterpret_cast<T*>(data), static_cast<std::size_t>(bytes / sizeof(T))};
}

Result<void> check_range(const Buffer& buffer, const ArrayLayout& layout, std::size_t width) {
  std::uint64_t end = memory_view_end(layout);
  if (checked_mul<std::uint64_t>(end, width) > buffer.size())
    return fail("shape range exceeds the buffer({}):\n{}", buffer.size(), memory_view_text(layout));
  return {};
}

}  // namespace

std::string memory_view_text(const ArrayLayout& layout) {
  return fmt::format("ShapeWithStride {{ shape: {}, stride: {} }}", dbg(layout.sizes),
                     dbg(layout.strides));
}

std::uint64_t memory_view_end(const ArrayLayout& layout) {
  return checked_add(layout.offset, layout.extent());
}

template <typename T>
Result<NdView<T>> buffer_view(const Buffer& buffer, const ArrayLayout& layout) {
  if (auto ok = check_range(buffer, layout, sizeof(T)); !ok) return std::unexpected(ok.error());
  auto bytes = buffer.as_slice();
  auto memory = typed_span<const T>(const_cast<std::uint8_t*>(bytes.data()), bytes.size());
  return NdView<T>::from_parts(memory, layout.sizes, signed_strides(layout), layout.offset);
}

template <typename T>
Result<NdViewMut<T>> buffer_view_mut(Buffer& buffer, const ArrayLayout& layout) {
  if (auto ok = check_range(buffer, layout, sizeof(T)); !ok) return std::unexpected(ok.error());
  auto bytes = buffer.as_mut_slice();
  auto memory = typed_span<T>(bytes.data(), bytes.size());
  return NdViewMut<T>::from_parts(memory, layout.sizes, signed_strides(layout), layout.offset);
}

Result<NdArray<i4>> unpack_i4_array(const Buffer& buffer, const ArrayLayout& layout) {
  std::uint64_t end = memory_view_end(layout);
  auto bytes = buffer.as_slice();
  if (end > checked_mul<std::uint64_t>(bytes.size(), 2))
    return fail("shape range exceeds the buffer");
  std::vector<i4> values;
  values.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    values.push_back(i4::from_nibble(b));
    values.push_back(i4::from_nibble(static_cast<std::uint8_t>(b >> 4)));
  }
  return NdView<i4>::from_parts(values, layout.sizes, signed_strides(layout), layout.offset)
      .to_owned();
}

#define NPU_SCALAR_TYPE(T, name)                                                \
  template Result<NdView<T>> buffer_view<T>(const Buffer&, const ArrayLayout&); \
  template Result<NdViewMut<T>> buffer_view_mut<T>(Buffer&, const ArrayLayout&);
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE

}  // namespace npu::tensor_detail
