#include "numeric/half.h"

#include "utils/core/real_format.h"

namespace npu {

void npu_display(std::string& out, f16 v) {
  append_real_display(out, v.to_f32());
}
void npu_debug(std::string& out, f16 v) {
  append_real_display(out, v.to_f32());
}
void npu_display(std::string& out, bf16 v) {
  append_real_display(out, v.to_f32());
}
void npu_debug(std::string& out, bf16 v) {
  append_real_display(out, v.to_f32());
}

}  // namespace npu
