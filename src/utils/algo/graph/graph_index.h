#pragma once
// The indices of the nodes and edges of a `StableGraph` (stable_graph.h):
// debug text "NodeIndex(3)" and "EdgeIndex(3)", display text "3".

#include <cstdint>
#include <string_view>

#include "utils/core/index.h"

namespace npu::utils::graph {

struct NodeIndexTag {
  static constexpr std::string_view name = "NodeIndex";
};
struct EdgeIndexTag {
  static constexpr std::string_view name = "EdgeIndex";
};

using NodeIndex = Index<NodeIndexTag, std::uint32_t>;
using EdgeIndex = Index<EdgeIndexTag, std::uint32_t>;

}  // namespace npu::utils::graph
