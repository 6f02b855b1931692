#pragma once
// A self-contained operator graph held by the `SubGraph` operator kind: its
// tensors, its input and output tensors in order, and its operators in their
// stored order. The operators may hold further sub-graphs.
//
// The record names `Operator` only through its declaration, so the operator
// kinds can hold a sub-graph while `Operator` holds a kind: copying, moving,
// destruction, equality, the hash, the debug text
// ("SubGraph { tensors: .., inputs: [..], outputs: [..], operators: [..] }")
// and the stored form are defined in subgraph.cc, where `Operator` is whole.
// Equality and the generic walks over the field list need `Operator` whole
// where they are used; the hooks below serve every other user.

#include <cstdint>
#include <string>
#include <vector>

#include "ir/operator/pending_b.h"
#include "ir_common/tensor/tensor_index.h"
#include "ir_common/tensor/tensor_map.h"
#include "utils/core/record.h"

namespace npu::stored {
class Reader;
class Writer;
}  // namespace npu::stored

namespace npu::ir {

struct SubGraph {
  TensorMap tensors;
  std::vector<TensorIndex> inputs;
  std::vector<TensorIndex> outputs;
  std::vector<Operator> operators;
  NPU_RECORD(SubGraph, tensors, inputs, outputs, operators)

  SubGraph();
  SubGraph(TensorMap tensors, std::vector<TensorIndex> inputs, std::vector<TensorIndex> outputs,
           std::vector<Operator> operators);
  SubGraph(const SubGraph& other);
  SubGraph(SubGraph&& other) noexcept;
  SubGraph& operator=(const SubGraph& other);
  SubGraph& operator=(SubGraph&& other) noexcept;
  ~SubGraph();
};

void npu_debug(std::string& out, const SubGraph& g);
std::uint64_t npu_hash(const SubGraph& g);
std::uint64_t npu_stored_size(const SubGraph& g);
void npu_stored_write(stored::Writer& w, const SubGraph& g);
void npu_stored_read(stored::Reader& r, SubGraph& g);

}  // namespace npu::ir
