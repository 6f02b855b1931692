#pragma once
// The error of a register-file write that does not fit: the amount of
// register file the write needs.
//
// Debug text "InsufficientRegisterFile { required: 4096 }"; display text
// "insufficient register file: required 4096".

#include <cstdint>
#include <string>

#include "utils/core/record.h"
#include "utils/core/text.h"

namespace npu::ir::tu_ops::tessaryn {

struct InsufficientRegisterFile {
  std::uint64_t required = 0;
  NPU_RECORD(InsufficientRegisterFile, required)
};

inline void npu_display(std::string& out, const InsufficientRegisterFile& e) {
  out += "insufficient register file: required ";
  append_integer(out, e.required);
}

}  // namespace npu::ir::tu_ops::tessaryn
