#include "numeric/int4.h"

#include "utils/core/error.h"

namespace npu {

bool i4::bit(std::size_t index) const {
  if (index > 3) panic("invalid bit index");
  return (bits() >> index) & 1;
}

void npu_display(std::string& out, i4 v) {
  fmt::format_to(std::back_inserter(out), "{}", v.to_i32());
}
void npu_debug(std::string& out, i4 v) {
  npu_display(out, v);
}
void npu_display(std::string& out, di4 v) {
  fmt::format_to(std::back_inserter(out), "{}/{}", v.lo().to_i32(), v.hi().to_i32());
}
void npu_debug(std::string& out, di4 v) {
  npu_display(out, v);
}

}  // namespace npu
