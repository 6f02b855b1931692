#pragma once
// A tensor unit as one chain of blocks: fetch (sequencer and network), an
// optional register-file load and compute core, optional reduction, vector,
// cast and transpose stages, and the commit unit that writes the result.
// `FetchUnit` is the fetch pair as the commands carry it; `OperationUnit` the
// compute core.

#include <cstdint>
#include <optional>
#include <variant>

#include "ir/graph/execution_context.h"
#include "ir/tu_ops/tessaryn/compute.h"
#include "ir/tu_ops/tessaryn/feed_buffer.h"
#include "ir/tu_ops/tessaryn/fetch_network.h"
#include "ir/tu_ops/tessaryn/fetch_sequencer.h"
#include "ir/tu_ops/tessaryn/register_file.h"
#include "ir/tu_ops/tessaryn/vector_engine.h"
#include "ir_common/shape/buffer_shape.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir::tu_ops::tessaryn {

// The alternatives of an enum with data are records named `EnumVariant`,
// reached as `Enum::Variant` and printed by the variant's name.

struct FetchUnit {
  FetchSequencer fetch_sequencer;
  FetchNetwork fetch_network;
  NPU_RECORD(FetchUnit, fetch_sequencer, fetch_network)
};
NPU_RECORD_FORMS(FetchUnit)

struct OperationUnit {
  FeedBuffer feed_buffer;
  TensorRegisterFileSequencer tensor_register_file_sequencer;
  DotProductEngine dot_product_engine;
  NPU_RECORD(OperationUnit, feed_buffer, tensor_register_file_sequencer, dot_product_engine)
};
NPU_RECORD_FORMS(OperationUnit)

// The write of a unit's result into a register file, when it ends with one.
struct OptionWriteToTensorRegisterFileNone {
  NPU_RECORD_NAMED(OptionWriteToTensorRegisterFileNone, "None")
};
struct OptionWriteToTensorRegisterFileSome {
  WriteToRegisterFile write_to_register_file;
  std::uint64_t mac_rows = 0;
  NPU_RECORD_NAMED(OptionWriteToTensorRegisterFileSome, "Some", write_to_register_file, mac_rows)
};
struct OptionWriteToTensorRegisterFile {
  using None = OptionWriteToTensorRegisterFileNone;
  using Some = OptionWriteToTensorRegisterFileSome;
  std::variant<None, Some> value;
  NPU_TRANSPARENT(OptionWriteToTensorRegisterFile, value)
};

struct TensorUnit {
  FetchSequencer fetch_sequencer;
  FetchNetwork fetch_network;
  std::optional<LoadTensorRegisterFile> load_tensor_register_file;
  std::optional<OperationUnit> operation_unit;
  std::optional<GlobalAdderTree> global_adder_tree;
  std::optional<VectorRegisterFileUnit> vector_register_file_unit;
  std::optional<VectorEngine> vector_engine;
  std::optional<LocalVectorReduceTree> local_vector_reduce_tree;
  std::optional<CastCompaction> cast_compaction;
  std::optional<TransposeEngine> transpose_engine;
  CommitUnit commit_unit;
  BufferShape output_shape;
  // The global adder tree runs after the vector engine.
  bool gat_after_ve = false;
  ExecutionContext context;
  ExecutionContextId context_id;
  OptionWriteToTensorRegisterFile write_to_tensor_register_file;
  NPU_RECORD(TensorUnit, fetch_sequencer, fetch_network, load_tensor_register_file, operation_unit,
             global_adder_tree, vector_register_file_unit, vector_engine, local_vector_reduce_tree,
             cast_compaction, transpose_engine, commit_unit, output_shape, gat_after_ve, context,
             context_id, write_to_tensor_register_file)
};
NPU_RECORD_FORMS(TensorUnit)

}  // namespace npu::ir::tu_ops::tessaryn
