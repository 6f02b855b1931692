#pragma once
// The data of the single-page graph viewer: a `Dag` is one named bag of nodes,
// some of them text leaves, others subgraphs that contain further nodes, with
// numbered input and output ports joined by edges. `build_dag` turns one IR
// (its tensors, its groups of operators or instructions, its inputs and
// outputs) into a bag; the JSON form is what the page reads.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "utils/core/record.h"

namespace npu::utils {

using DagNodeId = std::uint64_t;

struct OutputEndpoint {
  DagNodeId node_id = 0;
  std::uint64_t node_output_index = 0;
  NPU_RECORD(OutputEndpoint, node_id, node_output_index)
};

struct InputEndpoint {
  DagNodeId node_id = 0;
  std::uint64_t node_input_index = 0;
  NPU_RECORD(InputEndpoint, node_id, node_input_index)
};

struct DagEdge {
  OutputEndpoint source;
  InputEndpoint target;
  NPU_TUPLE(DagEdge, source, target)
};

struct DagNode {
  struct Subgraph {
    // The members, in display order.
    std::vector<DagNodeId> nodes;
    std::vector<DagEdge> edges;
    // Input port k of the subgraph leads to inputs[k].
    std::vector<InputEndpoint> inputs;
    // Output port k of the subgraph comes from outputs[k].
    std::vector<OutputEndpoint> outputs;
    NPU_RECORD(Subgraph, nodes, edges, inputs, outputs)
  };
  struct Leaf {
    std::string data;
    NPU_RECORD(Leaf, data)
  };

  std::variant<Subgraph, Leaf> value;
  NPU_TRANSPARENT(DagNode, value)
};

struct DagError {
  struct RootGraphIsAlreadyExist {
    DagNodeId id = 0;
    NPU_TUPLE(RootGraphIsAlreadyExist, id)
  };
  std::variant<RootGraphIsAlreadyExist> value;
  NPU_TRANSPARENT(DagError, value)

  // "root_graph is already exist: 0"
  std::string display() const;
};

struct Dag {
  std::vector<DagNode> graphs;
  std::string name;
  std::optional<DagNodeId> root_graph_node_id;
  NPU_RECORD(Dag, graphs, name, root_graph_node_id)

  static Dag create(std::string name) { return Dag{{}, std::move(name), std::nullopt}; }

  // Appends a node and answers its id.
  DagNodeId add_node(DagNode node);
  // Appends the root graph; a second root is refused and changes nothing.
  std::expected<DagNodeId, DagError> add_root_graph(DagNode node);
  // Moves the listed members of subgraph `parent` into a new subgraph nested
  // in it, rewiring the crossing edges through the new subgraph's ports, and
  // answers the new id. A leaf parent stops with "not supported"; a candidate
  // that is not a member stops.
  DagNodeId merge(DagNodeId parent, const std::vector<DagNodeId>& merge_candidates);
};

// The compact JSON text of one bag (keys in the order the viewer expects) and
// of a list of bags. Invalid UTF-8 is replaced.
std::string to_json(const Dag& dag);
std::string to_json(const std::vector<Dag>& dags);

// One operator or instruction of an IR: the tensors it reads and writes and
// its text.
struct DagElement {
  std::vector<std::uint64_t> inputs;
  std::vector<std::uint64_t> outputs;
  std::string text;
};

// One tensor of an IR: its index and display text.
struct DagTensor {
  std::uint64_t index = 0;
  std::string text;
};

// The bag of one IR: a leaf per tensor and per element, edges between them,
// a root graph holding everything, and one subgraph per group (a node shared
// by several groups stays in the root). An element naming a tensor missing
// from `tensors` stops with "no entry found for key".
std::expected<Dag, DagError> build_dag(std::string name, const std::vector<DagTensor>& tensors,
                                       const std::vector<std::vector<DagElement>>& groups,
                                       const std::vector<std::uint64_t>& inputs,
                                       const std::vector<std::uint64_t>& outputs);

}  // namespace npu::utils
