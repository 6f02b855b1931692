#include "ir_common/access/fetch_mode.h"

#include "ir_common/buffer_type.h"

namespace npu {

Result<void> FetchMode::modify_projection(Projection& projection,
                                          const std::function<void(Projection&)>& edit) const {
  if (!std::holds_alternative<TensorLoop>(value))
    return fail(
        "It is illegal to call modify_projection for FetchMode::IndirectLoop or "
        "FetchMode::TableLookUp");
  edit(projection);
  return {};
}

void to_byte_units(Projection& projection, const ElementType& type) {
  projection.scale_to_bytes(type.bit_width());
}

void strides_to_bytes(Projection& projection, const ElementType& type) {
  projection.strides_to_bytes(type.bit_width());
}

}  // namespace npu
