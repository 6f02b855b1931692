#include "utils/present/jsonviz/dag.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "utils/core/error.h"

namespace npu::utils {
namespace {

using Json = nlohmann::ordered_json;

Json json_of(const OutputEndpoint& e) {
  Json j = Json::object();
  j["node_id"] = e.node_id;
  j["node_output_index"] = e.node_output_index;
  return j;
}

Json json_of(const InputEndpoint& e) {
  Json j = Json::object();
  j["node_id"] = e.node_id;
  j["node_input_index"] = e.node_input_index;
  return j;
}

Json json_of(const DagNode& node) {
  Json j = Json::object();
  if (const auto* g = std::get_if<DagNode::Subgraph>(&node.value)) {
    j["type"] = "graph";
    j["nodes"] = g->nodes;
    Json edges = Json::array();
    for (const DagEdge& e : g->edges)
      edges.push_back(Json::array({json_of(e.source), json_of(e.target)}));
    j["edges"] = std::move(edges);
    Json inputs = Json::array();
    for (const auto& e : g->inputs) inputs.push_back(json_of(e));
    j["inputs"] = std::move(inputs);
    Json outputs = Json::array();
    for (const auto& e : g->outputs) outputs.push_back(json_of(e));
    j["outputs"] = std::move(outputs);
  } else {
    j["type"] = "node";
    j["data"] = std::get<DagNode::Leaf>(node.value).data;
  }
  return j;
}

Json json_of(const Dag& dag) {
  Json j = Json::object();
  Json graphs = Json::array();
  for (const DagNode& n : dag.graphs) graphs.push_back(json_of(n));
  j["graphs"] = std::move(graphs);
  j["name"] = dag.name;
  j["root_graph_node_id"] = dag.root_graph_node_id ? Json(*dag.root_graph_node_id) : Json(nullptr);
  return j;
}

std::string dump(const Json& j) {
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <typename E>
std::uint64_t first_position(const std::vector<E>& list, const E& e) {
  return static_cast<std::uint64_t>(std::find(list.begin(), list.end(), e) - list.begin());
}

template <typename E>
std::uint64_t position_or_append(std::vector<E>& list, const E& e) {
  auto it = std::find(list.begin(), list.end(), e);
  if (it != list.end()) return static_cast<std::uint64_t>(it - list.begin());
  list.push_back(e);
  return list.size() - 1;
}

}  // namespace

std::string DagError::display() const {
  return fmt::format("root_graph is already exist: {}",
                     std::get<RootGraphIsAlreadyExist>(value).id);
}

DagNodeId Dag::add_node(DagNode node) {
  graphs.push_back(std::move(node));
  return graphs.size() - 1;
}

std::expected<DagNodeId, DagError> Dag::add_root_graph(DagNode node) {
  if (root_graph_node_id) {
    return std::unexpected(DagError{DagError::RootGraphIsAlreadyExist{*root_graph_node_id}});
  }
  DagNodeId id = add_node(std::move(node));
  root_graph_node_id = id;
  return id;
}

DagNodeId Dag::merge(DagNodeId parent_id, const std::vector<DagNodeId>& merge_candidates) {
  check_index(parent_id, graphs.size());
  const auto* found = std::get_if<DagNode::Subgraph>(&graphs[parent_id].value);
  if (found == nullptr) panic("not supported");
  DagNode::Subgraph parent = *found;
  DagNodeId new_id = graphs.size();

  std::set<DagNodeId> k;
  for (DagNodeId c : merge_candidates) {
    if (std::find(parent.nodes.begin(), parent.nodes.end(), c) == parent.nodes.end()) {
      panic("node {} is not a member of subgraph {}", c, parent_id);
    }
    k.insert(c);
  }
  std::vector<DagEdge> internal, incoming, outgoing, untouched;
  for (const DagEdge& e : parent.edges) {
    bool s = k.contains(e.source.node_id), t = k.contains(e.target.node_id);
    if (s && t) {
      internal.push_back(e);
    } else if (t) {
      incoming.push_back(e);
    } else if (s) {
      outgoing.push_back(e);
    } else {
      untouched.push_back(e);
    }
  }
  std::vector<InputEndpoint> new_inputs;
  std::vector<OutputEndpoint> new_outputs;
  for (const DagEdge& e : incoming) new_inputs.push_back(e.target);
  for (const DagEdge& e : outgoing) new_outputs.push_back(e.source);

  std::vector<DagNodeId> members;
  for (DagNodeId m : parent.nodes)
    if (!k.contains(m)) members.push_back(m);
  members.push_back(new_id);

  std::vector<DagEdge> edges;
  for (const DagEdge& e : incoming)
    edges.push_back({e.source, {new_id, first_position(new_inputs, e.target)}});
  for (const DagEdge& e : outgoing)
    edges.push_back({{new_id, first_position(new_outputs, e.source)}, e.target});
  edges.insert(edges.end(), untouched.begin(), untouched.end());

  for (InputEndpoint& in : parent.inputs)
    if (k.contains(in.node_id)) in = {new_id, position_or_append(new_inputs, in)};
  for (OutputEndpoint& out : parent.outputs)
    if (k.contains(out.node_id)) out = {new_id, position_or_append(new_outputs, out)};

  parent.nodes = std::move(members);
  parent.edges = std::move(edges);
  DagNode::Subgraph nested{merge_candidates, std::move(internal), std::move(new_inputs),
                           std::move(new_outputs)};
  graphs[parent_id] = DagNode{std::move(parent)};
  graphs.push_back(DagNode{std::move(nested)});
  return new_id;
}

std::string to_json(const Dag& dag) {
  return dump(json_of(dag));
}

std::string to_json(const std::vector<Dag>& dags) {
  Json j = Json::array();
  for (const Dag& d : dags) j.push_back(json_of(d));
  return dump(j);
}

std::expected<Dag, DagError> build_dag(std::string name, const std::vector<DagTensor>& tensors,
                                       const std::vector<std::vector<DagElement>>& groups,
                                       const std::vector<std::uint64_t>& inputs,
                                       const std::vector<std::uint64_t>& outputs) {
  Dag dag = Dag::create(std::move(name));
  std::map<std::uint64_t, DagNodeId> tensor_node;
  std::vector<DagNodeId> all_nodes;
  std::vector<DagEdge> all_edges;
  auto node_of = [&](std::uint64_t t) {
    auto it = tensor_node.find(t);
    if (it == tensor_node.end()) panic("no entry found for key");
    return it->second;
  };
  for (const DagTensor& t : tensors) {
    if (tensor_node.contains(t.index)) continue;
    DagNodeId id = dag.add_node(DagNode{DagNode::Leaf{t.text}});
    all_nodes.push_back(id);
    tensor_node.emplace(t.index, id);
  }
  std::set<DagNodeId> input_nodes;
  for (std::uint64_t t : inputs) input_nodes.insert(node_of(t));

  std::vector<std::set<DagNodeId>> results;
  for (const auto& group : groups) {
    std::set<DagNodeId> members, consumed, produced;
    for (const DagElement& element : group) {
      DagNodeId id = dag.add_node(DagNode{DagNode::Leaf{element.text}});
      all_nodes.push_back(id);
      members.insert(id);
      for (std::uint64_t t : element.inputs) {
        DagNodeId tn = node_of(t);
        all_edges.push_back({{tn, 0}, {id, 0}});
        consumed.insert(tn);
      }
      for (std::uint64_t t : element.outputs) {
        DagNodeId tn = node_of(t);
        all_edges.push_back({{id, 0}, {tn, 0}});
        produced.insert(tn);
      }
    }
    for (DagNodeId n : consumed)
      if (produced.contains(n) || !input_nodes.contains(n)) members.insert(n);
    results.push_back(std::move(members));
  }

  DagNode::Subgraph root{std::move(all_nodes), std::move(all_edges), {}, {}};
  for (std::uint64_t t : inputs) root.inputs.push_back({node_of(t), 0});
  for (std::uint64_t t : outputs) root.outputs.push_back({node_of(t), 0});
  DagNodeId root_id = NPU_TRY(dag.add_root_graph(DagNode{std::move(root)}));

  std::map<DagNodeId, int> membership;
  for (const auto& members : results)
    for (DagNodeId n : members) ++membership[n];
  for (const auto& members : results) {
    std::vector<DagNodeId> candidates;
    for (DagNodeId n : members)
      if (membership[n] == 1) candidates.push_back(n);
    dag.merge(root_id, candidates);
  }
  return dag;
}

}  // namespace npu::utils
