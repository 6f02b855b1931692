#pragma once
// The DOT graph logger: collects the DOT text of many graphs, logged one after
// another while a model is compiled, and keeps them in one file as one
// cluster per graph inside a single directed graph:
//
//   digraph DAG {
//   rankdir=TB;
//   subgraph cluster_graph0 { ... }
//   subgraph cluster_graph1 { ... }
//   }
//
// `GraphvizLogger` is a handle: copies share one mutex-guarded state, which
// lives as long as the last handle. Dropping a handle flushes (the file is
// rewritten with everything logged so far) and discards any error; so does
// dropping the state. A disabled logger records nothing and never writes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "utils/core/error.h"

namespace npu::utils {

struct GraphvizLoggerInner {
  std::filesystem::path filepath;
  // The accumulated DOT body.
  std::string text;
  // The number of graphs logged so far, and the number of the next dump.
  std::uint64_t graph_index = 0;
  bool enabled = false;

  GraphvizLoggerInner() = default;
  GraphvizLoggerInner(std::filesystem::path path, bool on)
      : filepath(std::move(path)), enabled(on) {}
  GraphvizLoggerInner(const GraphvizLoggerInner&) = delete;
  GraphvizLoggerInner& operator=(const GraphvizLoggerInner&) = delete;
  // Writes the file once more, discarding any error.
  ~GraphvizLoggerInner();

  // Nothing when no graph was logged; otherwise the whole file: the header
  // lines, `text` and the closing brace. The state does not change.
  Result<void> write_dot() const;
};

// A graph that renders itself as one labelled cluster.
template <typename G>
concept DotGraph = requires(const G& g, std::string& out, std::string_view s) {
  g.to_dot(out, s, s);
};
// An IR container that renders itself and picks its own caption.
template <typename I>
concept DotIr = requires(const I& ir, std::string& out, std::string_view s) {
  ir.to_graphviz(out, s);
};

class GraphvizLogger {
 public:
  struct Shared {
    std::mutex mutex;
    GraphvizLoggerInner state;
  };

  // A disabled logger: empty path and text, nothing ever written.
  GraphvizLogger();
  static GraphvizLogger disabled() { return GraphvizLogger(); }
  // An enabled logger writing to `path`.
  static GraphvizLogger create(std::filesystem::path path);

  GraphvizLogger(const GraphvizLogger& other) = default;
  GraphvizLogger(GraphvizLogger&& other) noexcept = default;
  GraphvizLogger& operator=(const GraphvizLogger& other);
  GraphvizLogger& operator=(GraphvizLogger&& other) noexcept;
  ~GraphvizLogger();

  // When enabled, has `write(text, name)` append one graph under the dump
  // name "graph<N>" and counts N up; the lock is held while it renders.
  void append(const std::function<void(std::string& text, std::string_view name)>& write) const;

  template <DotGraph G>
  void log_graph(const G& graph, std::string_view label) const {
    append([&](std::string& text, std::string_view name) { graph.to_dot(text, name, label); });
  }
  template <DotGraph G>
  void log_dfg(const G& graph) const {
    log_graph(graph, "DFG");
  }
  template <DotIr I>
  void log_ir(const I& ir) const {
    append([&](std::string& text, std::string_view name) { ir.to_graphviz(text, name); });
  }
  // A graph of either loggable kind (a dataflow graph under "DFG").
  template <typename T>
  void log(const T& value) const {
    if constexpr (DotIr<T>) {
      log_ir(value);
    } else {
      log_dfg(value);
    }
  }

  // Writes the file under the lock (GraphvizLoggerInner::write_dot).
  Result<void> flush() const;

  // Runs `f` on the state under the lock.
  template <typename F>
  auto with_state(F&& f) const {
    std::lock_guard lock(inner->mutex);
    return f(static_cast<const GraphvizLoggerInner&>(inner->state));
  }

  std::shared_ptr<Shared> inner;

 private:
  explicit GraphvizLogger(std::shared_ptr<Shared> shared) : inner(std::move(shared)) {}
  void flush_quietly() const;
};

void npu_debug(std::string& out, const GraphvizLogger& logger);

}  // namespace npu::utils
