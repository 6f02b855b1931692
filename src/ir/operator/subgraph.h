#pragma once
// A self-contained operator graph held by the `SubGraph` operator kind: its
// tensors, its input and output tensors in order, and its operators in their
// stored order. The operators may hold further sub-graphs.
//
// The record names `Operator` only through its declaration, so the operator
// kinds can hold a sub-graph while `Operator` holds a kind: copying, moving,
// destruction, equality, the hash, the debug text
// ("SubGraph { tensors: .., inputs: [..], outputs: [..], operators: [..] }")
// and the stored form are defined in subgraph.cc, where `Operator` is whole,
// so every user of this header has them. Only walks of the field list itself
// need `Operator` whole where they run.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ir/operator/operator_fwd.h"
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
  // The field list as NPU_RECORD declares it, written out so that equality
  // can be declared here and defined where `Operator` is whole.
  static constexpr std::string_view npu_record_name = "SubGraph";
  static constexpr record::Kind npu_record_kind = record::Kind::Named;
  // clang-format off
  static constexpr auto npu_record_fields() {
    _Pragma("GCC diagnostic push")
    _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
    constexpr auto list = record::field_list<SubGraph>(
        0,
        record::ListedField<SubGraph, TensorMap>{
            {"tensors", &SubGraph::tensors}, offsetof(SubGraph, tensors)},
        record::ListedField<SubGraph, std::vector<TensorIndex>>{
            {"inputs", &SubGraph::inputs}, offsetof(SubGraph, inputs)},
        record::ListedField<SubGraph, std::vector<TensorIndex>>{
            {"outputs", &SubGraph::outputs}, offsetof(SubGraph, outputs)},
        record::ListedField<SubGraph, std::vector<Operator>>{
            {"operators", &SubGraph::operators}, offsetof(SubGraph, operators)});
    _Pragma("GCC diagnostic pop")
    static_assert(list.complete, "the field list of SubGraph must name every data member");
    return list.fields;
  }
  // clang-format on
  friend bool operator==(const SubGraph& a, const SubGraph& b);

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
