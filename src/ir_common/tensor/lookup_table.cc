#include "ir_common/tensor/lookup_table.h"

#include <array>
#include <cstring>

#include "config/global_config.h"

namespace npu {

template <TableEntry O>
Tensor lookup_table(const TableProducer<O>& producer, const ElementType& element_type) {
  if (!element_type.is_representable<O>()) {
    panic("assertion failed: element_type.is_representable::<O>()");
  }
  NdArray<O> entries = producer();
  std::span<const O> list = entries.as_slice();
  Buffer buffer = Buffer::from_bytes(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(list.data()), list.size_bytes()));
  std::uint64_t size = config::global_config().lookup_table_size();
  LabeledShape shape = LabeledShape::from_dims(std::array<std::uint64_t, 1>{size});
  auto table = Tensor::with_data(std::move(shape), element_type, std::move(buffer));
  if (!table) panic_failed(table.error().debug());
  return std::move(*table);
}

template Tensor lookup_table<std::int8_t>(const TableProducer<std::int8_t>&, const ElementType&);
template Tensor lookup_table<std::uint8_t>(const TableProducer<std::uint8_t>&, const ElementType&);
template Tensor lookup_table<i4>(const TableProducer<i4>&, const ElementType&);
template Tensor lookup_table<std::int16_t>(const TableProducer<std::int16_t>&, const ElementType&);
template Tensor lookup_table<std::int32_t>(const TableProducer<std::int32_t>&, const ElementType&);
template Tensor lookup_table<float>(const TableProducer<float>&, const ElementType&);
template Tensor lookup_table<f16>(const TableProducer<f16>&, const ElementType&);
template Tensor lookup_table<bf16>(const TableProducer<bf16>&, const ElementType&);

}  // namespace npu
