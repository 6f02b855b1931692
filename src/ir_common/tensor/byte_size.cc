#include "ir_common/tensor/byte_size.h"

#include "config/global_config.h"
#include "ir_common/tensor/tensor.h"
#include "utils/core/checked.h"
#include "utils/core/integer.h"

namespace npu {
namespace {

void check_zero_base(const Projection& p) {
  if (p.base != 0) panic("assertion `left == right` failed\n  left: {}\n right: 0", p.base);
}

void check_tensor_alignment(const TensorShape& shape) {
  if (!shape.needs_tensor_alignment())
    panic("assertion failed: self.shape.needs_tensor_alignment()");
}

}  // namespace

std::uint64_t size_in_bytes(const TensorShape& shape, const ElementType& type) {
  return type.bytes_for_elements(shape.aligned_volume());
}

std::uint64_t size_in_bytes(const ProjectionShape& shape, const ElementType& type) {
  return type.bytes_for_elements(shape.aligned_volume());
}

std::uint64_t size_in_bytes(const BufferShape& shape, const ElementType& type) {
  return type.bytes_for_elements(checked_mul(shape.slice_volume(), shape.partition_count()));
}

std::uint64_t span_size_in_bytes(const ProjectionShape& shape, const ElementType& type) {
  check_zero_base(shape.partitioning_shape);
  check_zero_base(shape.tail_shape);
  auto span = narrow<std::uint64_t>(shape.in_slice_shape.base);
  for (const Projection* p : shape.projections()) {
    for (const AxisDesc& d : p->axes) {
      if (d.size == 0) return 0;
      if (d.stride > 0) {
        span = checked_add(span, checked_mul(d.size - 1, static_cast<std::uint64_t>(d.stride)));
      }
    }
  }
  return type.bytes_for_elements(checked_add<std::uint64_t>(span, 1));
}

std::uint64_t bytes_for_elements(const Tensor& tensor, std::uint64_t count) {
  return tensor.element_type.bytes_for_elements(count);
}

std::uint64_t aligned_size_in_bytes(const Tensor& tensor) {
  const config::Config& cfg = config::global_config();
  std::uint64_t granule =
      tensor.shape.needs_tensor_alignment() ? cfg.dram_bulk_bytes_per_pe() : cfg.size_dram_bulk;
  return utils::align_up(tensor.size_in_bytes(), granule);
}

std::uint64_t size_in_bytes_with_tensor_alignment(const Tensor& tensor) {
  const config::Config& cfg = config::global_config();
  if (cfg.architecture_kind() == config::ArchitectureKind::Tessaryn) {
    return utils::align_up(tensor.size_in_bytes(), cfg.physical_page_size());
  }
  check_tensor_alignment(tensor.shape);
  return utils::align_up(tensor.size_in_bytes(), cfg.dram_bulk_bytes_per_pe());
}

std::uint64_t size_in_bytes_with_dram_alignment(const Tensor& tensor) {
  check_tensor_alignment(tensor.shape);
  return utils::align_up(tensor.size_in_bytes(), config::global_config().dram_bulk_bytes_per_pe());
}

Tensor with_new_buffer(Tensor tensor) {
  tensor.buffer = Buffer::create(tensor.size_in_bytes());
  return tensor;
}

}  // namespace npu
