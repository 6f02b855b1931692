#pragma once
// Loads into the register files of the first-generation tensor unit: the
// fetched words pass the fetch network and are written into the tensor or the
// vector register file.

#include <cstdint>
#include <optional>

#include "ir/tu_ops/sorvan/fetch.h"
#include "ir/tu_ops/tessaryn/register_file.h"
#include "ir_common/buffer.h"
#include "ir_common/element_type.h"
#include "ir_common/shape/buffer_shape.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir::tu_ops::sorvan {

// The write into a register file; laid out as the second generation's.
struct WriteToRegisterFile {
  tessaryn::RegisterFileType register_file_type = tessaryn::RegisterFileType::TensorRegisterFile;
  BufferShape source_shape;
  ElementType element_type;
  std::uint64_t data_offset = 0;
  std::uint64_t rf_offset = 0;
  std::uint64_t rf_size = 0;
  std::uint64_t write_flits_per_period = 0;
  std::uint64_t write_valid_flits_per_period = 0;
  std::uint64_t flit_size = 0;
  NPU_RECORD(WriteToRegisterFile, register_file_type, source_shape, element_type, data_offset,
             rf_offset, rf_size, write_flits_per_period, write_valid_flits_per_period, flit_size)
};
NPU_RECORD_FORMS(WriteToRegisterFile)

struct LoadRegisterFile {
  FetchNetwork fetch_network;
  WriteToRegisterFile write_to_rf;
  // Constant bytes loaded in place of a buffer in memory.
  std::optional<Buffer> buffer;
  NPU_RECORD(LoadRegisterFile, fetch_network, write_to_rf, buffer)
};
NPU_RECORD_FORMS(LoadRegisterFile)

}  // namespace npu::ir::tu_ops::sorvan
