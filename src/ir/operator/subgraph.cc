#include "ir/operator/subgraph.h"

#include <utility>

#include "ir/operator/operator.h"
#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir {

SubGraph::SubGraph() = default;
SubGraph::SubGraph(TensorMap tensors, std::vector<TensorIndex> inputs,
                   std::vector<TensorIndex> outputs, std::vector<Operator> operators)
    : tensors(std::move(tensors)),
      inputs(std::move(inputs)),
      outputs(std::move(outputs)),
      operators(std::move(operators)) {}
SubGraph::SubGraph(const SubGraph& other) = default;
SubGraph::SubGraph(SubGraph&& other) noexcept = default;
SubGraph& SubGraph::operator=(const SubGraph& other) = default;
SubGraph& SubGraph::operator=(SubGraph&& other) noexcept = default;
SubGraph::~SubGraph() = default;

bool operator==(const SubGraph& a, const SubGraph& b) {
  return a.tensors == b.tensors && a.inputs == b.inputs && a.outputs == b.outputs &&
         a.operators == b.operators;
}

// The hooks walk the field list as the generic forms of a record do.

void npu_debug(std::string& out, const SubGraph& g) {
  out += SubGraph::npu_record_name;
  out += " { ";
  bool first = true;
  record::for_each_field(g, [&](std::string_view name, const auto& field) {
    if (!first) out += ", ";
    first = false;
    out += name;
    out += ": ";
    write_debug(out, field);
  });
  out += " }";
}

std::uint64_t npu_hash(const SubGraph& g) {
  return hash_value(std::tie(g.tensors, g.inputs, g.outputs, g.operators));
}

std::uint64_t npu_stored_size(const SubGraph& g) {
  std::uint64_t n = 0;
  record::for_each_field(
      g, [&](std::string_view, const auto& f) { n = checked_add(n, stored::stored_size(f)); });
  return n;
}

void npu_stored_write(stored::Writer& w, const SubGraph& g) {
  record::for_each_field(g, [&](std::string_view, const auto& f) { stored::write(w, f); });
}

void npu_stored_read(stored::Reader& r, SubGraph& g) {
  record::for_each_field(g, [&](std::string_view, auto& f) { stored::read(r, f); });
}

}  // namespace npu::ir
