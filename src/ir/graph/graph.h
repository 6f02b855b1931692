#pragma once
// The stored forms of the graph-shaped IR kinds.
//
// `Graph` is the dataflow graph (stored kinds "dfg" and "ldf"): here only its
// four lasting fields, tensors, inputs, outputs and operators. The tables an
// in-memory graph derives from them (which operator produces and which
// consume each tensor) are not part of the record. `ClusteredGraph` ("cdf")
// is the graph after clustering, `GraphIr` ("gir") the graph of streams built
// from it. Each is stored as its fields in order.

#include <cstdint>
#include <vector>

#include "ir/operator/operator.h"
#include "ir_common/tensor/tensor_index.h"
#include "ir_common/tensor/tensor_map.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir {

struct Graph {
  TensorMap tensors;
  std::vector<TensorIndex> inputs;
  std::vector<TensorIndex> outputs;
  // The position in the list is the operator's index.
  std::vector<Operator> operators;
  NPU_RECORD(Graph, tensors, inputs, outputs, operators)
};
NPU_RECORD_FORMS(Graph)

struct ClusteredGraph {
  TensorMap tensors;
  std::vector<TensorIndex> inputs;
  std::vector<TensorIndex> outputs;
  // One operator list per cluster.
  std::vector<std::vector<Operator>> internal_subgraphs;
  // Operators evaluated on the host.
  std::vector<Operator> external_operators;
  NPU_RECORD(ClusteredGraph, tensors, inputs, outputs, internal_subgraphs, external_operators)
};
NPU_RECORD_FORMS(ClusteredGraph)

struct GraphIr {
  TensorMap tensors;
  std::vector<TensorIndex> inputs;
  std::vector<TensorIndex> outputs;
  // One operator list per stream, in stream order.
  std::vector<std::vector<Operator>> streams;
  std::vector<Operator> external_operators;
  // One entry per stream as the clustering built it.
  std::vector<std::uint64_t> cluster_map;
  NPU_RECORD(GraphIr, tensors, inputs, outputs, streams, external_operators, cluster_map)
};
NPU_RECORD_FORMS(GraphIr)

}  // namespace npu::ir
