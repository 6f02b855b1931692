#pragma once
// Loads into the register files and the reads back out of them: a load routes
// words through a fetch network and writes them into the tensor or vector
// register file; the tensor-register-file sequencer reads the filter operand
// row by row. Also the arithmetic units of the vector path (`TessarynAlu`).

#include <array>
#include <cstdint>
#include <optional>

#include "ir/graph/execution_context.h"
#include "ir/tu_ops/sequencer.h"
#include "ir/tu_ops/tessaryn/fetch_network.h"
#include "ir_common/buffer.h"
#include "ir_common/element_type.h"
#include "ir_common/shape/buffer_shape.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir::tu_ops::tessaryn {

enum class RegisterFileType { TensorRegisterFile, VectorRegisterFile };
NPU_ENUM(RegisterFileType, TensorRegisterFile, VectorRegisterFile)

enum class RegReadCacheMode {
  RegReadCacheNormalMode,
  RegReadCacheBypassMode,
  RegReadCacheRandomMode
};
NPU_ENUM(RegReadCacheMode, RegReadCacheNormalMode, RegReadCacheBypassMode, RegReadCacheRandomMode)

enum class TessarynAlu {
#define NPU_TESSARYN_ALU(V) V,
#include "ir/tu_ops/tessaryn/tessaryn_alus.def"
#undef NPU_TESSARYN_ALU
};

inline constexpr std::size_t kTessarynAluCount = 0
#define NPU_TESSARYN_ALU(V) +1
#include "ir/tu_ops/tessaryn/tessaryn_alus.def"
#undef NPU_TESSARYN_ALU
    ;

constexpr record::EnumTable<TessarynAlu, kTessarynAluCount> npu_enum_table(const TessarynAlu*) {
  return {{
#define NPU_TESSARYN_ALU(V) #V,
#include "ir/tu_ops/tessaryn/tessaryn_alus.def"
#undef NPU_TESSARYN_ALU
          },
          {
#define NPU_TESSARYN_ALU(V) TessarynAlu::V,
#include "ir/tu_ops/tessaryn/tessaryn_alus.def"
#undef NPU_TESSARYN_ALU
          }};
}

struct WriteToRegisterFile {
  RegisterFileType register_file_type = RegisterFileType::TensorRegisterFile;
  BufferShape source_shape;
  ElementType element_type;
  std::uint64_t data_offset = 0;
  std::uint64_t rf_offset = 0;
  std::uint64_t rf_size = 0;
  std::uint64_t write_flits_per_period = 0;
  // Not more than `write_flits_per_period`.
  std::uint64_t write_valid_flits_per_period = 0;
  std::uint64_t flit_size = 0;
  NPU_RECORD(WriteToRegisterFile, register_file_type, source_shape, element_type, data_offset,
             rf_offset, rf_size, write_flits_per_period, write_valid_flits_per_period, flit_size)
};
NPU_RECORD_FORMS(WriteToRegisterFile)

struct LoadRegisterFile {
  FetchNetwork fetch_network;
  WriteToRegisterFile write_to_rf;
  // Constant bytes loaded with the operand, when present.
  std::optional<Buffer> buffer;
  NPU_RECORD(LoadRegisterFile, fetch_network, write_to_rf, buffer)
};
NPU_RECORD_FORMS(LoadRegisterFile)

struct LoadTensorRegisterFile {
  LoadRegisterFile load_register_file;
  std::uint64_t mac_rows = 1;
  ExecutionContext execution_context;
  NPU_RECORD(LoadTensorRegisterFile, load_register_file, mac_rows, execution_context)
};
NPU_RECORD_FORMS(LoadTensorRegisterFile)

struct TensorRegisterFileSequencer {
  Sequencer sequencer;
  std::uint64_t mac_rows = 1;
  RegReadCacheMode reg_read_cache_mode = RegReadCacheMode::RegReadCacheRandomMode;
  // Widens 4-bit values to 8 bits as they are read.
  bool int4_to_int8 = false;
  NPU_RECORD(TensorRegisterFileSequencer, sequencer, mac_rows, reg_read_cache_mode, int4_to_int8)
};
NPU_RECORD_FORMS(TensorRegisterFileSequencer)

}  // namespace npu::ir::tu_ops::tessaryn
