#include "ir_common/tensor/retype.h"

#include <vector>

#include "config/global_config.h"
#include "ir_common/tensor/scalar_dispatch.h"
#include "ir_common/tensor/set_array.h"
#include "ir_common/tensor/shape_helpers.h"
#include "ir_common/tensor/tensor.h"
#include "ir_common/tensor/typed_view.h"
#include "utils/core/checked.h"
#include "utils/core/text.h"

namespace npu {
namespace {

std::uint64_t nonzero(std::uint64_t divisor) {
  if (divisor == 0) panic("attempt to calculate the remainder with a divisor of zero");
  return divisor;
}

// a / b when b divides a; the stop on a missing value otherwise.
std::uint64_t exact_div(std::uint64_t a, std::uint64_t b) {
  if (a % nonzero(b) != 0) panic_missing();
  return a / b;
}

Result<void> install(Tensor& tensor, Buffer buffer) {
  Buffer old = std::exchange(tensor.buffer, std::move(buffer));
  auto ok = tensor.validate();
  if (!ok) tensor.buffer = std::move(old);
  return ok;
}

}  // namespace

Result<void> set_element_type_with_alignment(Tensor& tensor, ElementType type) {
  std::optional<std::uint64_t> alignment = last_dim_alignment(tensor.shape);
  if (alignment) {
    const std::uint64_t bits =
        checked_mul<std::uint64_t>(*alignment, tensor.element_type.bit_width());
    if (bits % type.bit_width() != 0) return fail("Incompatible element_type: {}", dbg(type));
    NPU_TRY(tensor.shape.set_tail_shape_alignment(bits / type.bit_width()));
  }
  tensor.element_type = std::move(type);
  return {};
}

Result<void> set_buffer_aligned(Tensor& tensor, Buffer buffer) {
  if (!has_slice_layout(tensor.shape)) return install(tensor, std::move(buffer));
  const config::Config& config = config::global_config();
  const std::uint64_t slices = config.num_slices;
  const std::uint64_t slice_size = exact_div(tensor.size_in_bytes(), slices);
  const std::uint64_t aligned_slice_size = exact_div(buffer.size(), slices);
  if (aligned_slice_size == slice_size) return install(tensor, std::move(buffer));
  if (aligned_slice_size < slice_size) panic("assertion failed: aligned_slice_size > slice_size");
  const std::uint64_t bulk = nonzero(config.size_dram_bulk);
  if (aligned_slice_size % bulk != 0) panic_not_equal(aligned_slice_size % bulk, 0);
  auto bytes = buffer.as_slice();
  std::vector<std::uint8_t> kept;
  kept.reserve(slices * slice_size);
  for (std::uint64_t k = 0; k < slices; ++k) {
    const std::uint8_t* stretch = bytes.data() + k * aligned_slice_size;
    kept.insert(kept.end(), stretch, stretch + slice_size);
  }
  return install(tensor, Buffer::from_vec(std::move(kept)));
}

Result<std::optional<BufferShape>> relayout_to_buffer_shape(Tensor& tensor, BufferShape plan) {
  const BufferShape* current = NPU_TRY(tensor.shape.as_buffer_shape());
  if (*current == plan) return std::optional<BufferShape>();
  return visit_scalar(tensor.element_type.kind(),
                      [&]<typename T>(Scalar<T>) -> Result<std::optional<BufferShape>> {
                        NdView<T> view = NPU_TRY(array_view<T>(tensor));
                        Tensor relaid(plan, tensor.element_type);
                        NPU_TRY(set_array<T>(relaid, view));
                        tensor = std::move(relaid);
                        return std::optional<BufferShape>(std::move(plan));
                      });
}

void merge(TensorSource& source, const TensorSource& other) {
  const auto* incoming = other.tensor_uids();
  if (incoming == nullptr) return;
  if (auto* own = std::get_if<TensorSource::Some>(&source.value)) {
    own->tensor_uids.insert(incoming->begin(), incoming->end());
  } else {
    source = TensorSource::some(*incoming);
  }
}

}  // namespace npu
