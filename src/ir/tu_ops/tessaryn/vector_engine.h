#pragma once
// The vector engine, the element-wise stage behind the dot-product engine (an
// optional register-file operand, clipping, requantization, an ALU), and the
// vector register file unit that loads the register file and reads and writes
// it through indexers. Its output shape is derived, not held.

#include <cstdint>
#include <variant>
#include <vector>

#include "ir/graph/execution_context.h"
#include "ir/tu_ops/sequencer.h"
#include "ir/tu_ops/tessaryn/register_file.h"
#include "ir_common/axis/axis_desc.h"
#include "ir_common/element_type.h"
#include "ir_common/option_quantization.h"
#include "ir_common/shape/buffer_shape.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir::tu_ops::tessaryn {

// The alternatives of an enum with data are records named `EnumVariant`,
// reached as `Enum::Variant` and printed by the variant's name.

// The register-file operand of the engine.
struct OptionRegisterFileNone {
  NPU_RECORD_NAMED(OptionRegisterFileNone, "None")
};
struct OptionRegisterFileSome {
  BufferShape register_shape;
  ElementType register_element_type;
  NPU_RECORD_NAMED(OptionRegisterFileSome, "Some", register_shape, register_element_type)
};
struct OptionRegisterFile {
  using None = OptionRegisterFileNone;
  using Some = OptionRegisterFileSome;
  std::variant<None, Some> value;
  NPU_TRANSPARENT(OptionRegisterFile, value)
};

enum class VeOperation {
  Identity,
  ContractionByAdd,
  ContractionBySub,
  ContractionByMul,
  ContractionByDiv,
  TuRequantize,
  BiasAdd,
  TuAdd,
  CacheTest
};
NPU_ENUM(VeOperation, Identity, ContractionByAdd, ContractionBySub, ContractionByMul,
         ContractionByDiv, TuRequantize, BiasAdd, TuAdd, CacheTest)

struct OptionClipNone {
  NPU_RECORD_NAMED(OptionClipNone, "None")
};
struct OptionClipSome {
  std::int8_t clip_min = 0;
  std::int8_t clip_max = 0;
  NPU_RECORD_NAMED(OptionClipSome, "Some", clip_min, clip_max)
};
struct OptionClip {
  using None = OptionClipNone;
  using Some = OptionClipSome;
  std::variant<None, Some> value;
  NPU_TRANSPARENT(OptionClip, value)
};

struct OptionTessarynAluNone {
  NPU_RECORD_NAMED(OptionTessarynAluNone, "None")
};
struct OptionTessarynAluSome {
  TessarynAlu tessaryn_alu = TessarynAlu::Sorvan;
  NPU_RECORD_NAMED(OptionTessarynAluSome, "Some", tessaryn_alu)
};
struct OptionTessarynAlu {
  using None = OptionTessarynAluNone;
  using Some = OptionTessarynAluSome;
  std::variant<None, Some> value;
  NPU_TRANSPARENT(OptionTessarynAlu, value)
};

struct VectorEngine {
  BufferShape input_shape;
  ElementType element_type;
  OptionRegisterFile register_file;
  VeOperation operation = VeOperation::Identity;
  OptionClip clip;
  OptionQuantizationParameters quantization_parameters;
  OptionTessarynAlu tessaryn_alu;
  std::uint64_t group_size = 0;
  ExecutionContext context;
  ExecutionContextId context_id;
  NPU_RECORD(VectorEngine, input_shape, element_type, register_file, operation, clip,
             quantization_parameters, tessaryn_alu, group_size, context, context_id)
};
NPU_RECORD_FORMS(VectorEngine)

enum class VrfReadMode { ContiguousRead, BroadcastRead };
NPU_ENUM(VrfReadMode, ContiguousRead, BroadcastRead)

// One address loop nest of the vector register file, with the ALU it serves.
struct VectorRegisterFileIndexer {
  Sequencer sequencer;
  TessarynAlu indexer_module = TessarynAlu::Sorvan;
  VrfReadMode read_mode = VrfReadMode::ContiguousRead;
  std::vector<TileAxisSize> tile_axis_size;
  NPU_RECORD(VectorRegisterFileIndexer, sequencer, indexer_module, read_mode, tile_axis_size)
};
NPU_RECORD_FORMS(VectorRegisterFileIndexer)

struct OptionVectorRegisterFileIndexerNone {
  NPU_RECORD_NAMED(OptionVectorRegisterFileIndexerNone, "None")
};
struct OptionVectorRegisterFileIndexerSome {
  VectorRegisterFileIndexer indexer;
  NPU_RECORD_NAMED(OptionVectorRegisterFileIndexerSome, "Some", indexer)
};
struct OptionVectorRegisterFileIndexer {
  using None = OptionVectorRegisterFileIndexerNone;
  using Some = OptionVectorRegisterFileIndexerSome;
  std::variant<None, Some> value;
  NPU_TRANSPARENT(OptionVectorRegisterFileIndexer, value)
};

struct VectorRegisterFileSequencer {
  // The read indexers in order; an entry may be absent.
  std::vector<OptionVectorRegisterFileIndexer> read_indexer;
  OptionVectorRegisterFileIndexer write_indexer;
  NPU_RECORD(VectorRegisterFileSequencer, read_indexer, write_indexer)
};
NPU_RECORD_FORMS(VectorRegisterFileSequencer)

struct VectorRegisterFileUnit {
  LoadRegisterFile load_vector_register_file;
  VectorRegisterFileSequencer vector_register_file_sequencer;
  NPU_RECORD(VectorRegisterFileUnit, load_vector_register_file, vector_register_file_sequencer)
};
NPU_RECORD_FORMS(VectorRegisterFileUnit)

}  // namespace npu::ir::tu_ops::tessaryn
