#include "ir_common/tensor/tensor_source.h"

#include "utils/core/text.h"

namespace npu {

void npu_display(std::string& out, const TensorSource& source) {
  if (source.is_none()) {
    out += "none";
    return;
  }
  if (source.is_unknown()) {
    out += "unknown";
    return;
  }
  out += '{';
  std::size_t i = 0;
  for (const TensorUid& uid : *source.tensor_uids()) {
    if (i != 0) out += i % 4 == 0 ? ",\n" : ", ";
    write_display(out, uid);
    ++i;
  }
  out += '}';
}

}  // namespace npu
