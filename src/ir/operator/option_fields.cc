#include "ir/operator/option_fields.h"

namespace npu::ir {

void npu_display(std::string& out, DepthToSpaceMode mode) {
  switch (mode) {
    case DepthToSpaceMode::ColumnRowDepth:
      out += "CRD";
      return;
    case DepthToSpaceMode::DepthColumnRow:
      out += "DCR";
      return;
  }
}

}  // namespace npu::ir
