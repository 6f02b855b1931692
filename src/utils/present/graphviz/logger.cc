#include "utils/present/graphviz/logger.h"

#include "utils/core/catch_panic.h"
#include "utils/core/checked.h"
#include "utils/core/file_output.h"
#include "utils/core/text.h"

namespace npu::utils {

GraphvizLoggerInner::~GraphvizLoggerInner() {
  run_cleanup("writing the graph log", [&] { return write_dot(); });
}

Result<void> GraphvizLoggerInner::write_dot() const {
  if (graph_index == 0) return {};
  return write_file(filepath, {"digraph DAG {\nrankdir=TB;\n", text, "}\n"});
}

GraphvizLogger::GraphvizLogger() : inner(std::make_shared<Shared>()) {}

GraphvizLogger GraphvizLogger::create(std::filesystem::path path) {
  auto shared = std::make_shared<Shared>();
  shared->state.filepath = std::move(path);
  shared->state.enabled = true;
  return GraphvizLogger(std::move(shared));
}

GraphvizLogger& GraphvizLogger::operator=(const GraphvizLogger& other) {
  if (this != &other) {
    flush_quietly();
    inner = other.inner;
  }
  return *this;
}

GraphvizLogger& GraphvizLogger::operator=(GraphvizLogger&& other) noexcept {
  if (this != &other) {
    flush_quietly();
    inner = std::move(other.inner);
  }
  return *this;
}

GraphvizLogger::~GraphvizLogger() {
  flush_quietly();
}

void GraphvizLogger::flush_quietly() const {
  if (inner == nullptr) return;
  // Dropping a handle never fails; a failed write is reported.
  run_cleanup("writing the graph log", [&] { return flush(); });
}

void GraphvizLogger::append(
    const std::function<void(std::string& text, std::string_view name)>& write) const {
  std::lock_guard lock(inner->mutex);
  GraphvizLoggerInner& state = inner->state;
  if (!state.enabled) return;
  std::string name = fmt::format("graph{}", state.graph_index);
  write(state.text, name);
  state.graph_index = checked_add<std::uint64_t>(state.graph_index, 1);
}

Result<void> GraphvizLogger::flush() const {
  std::lock_guard lock(inner->mutex);
  return inner->state.write_dot();
}

void npu_debug(std::string& out, const GraphvizLogger& logger) {
  out += "GraphvizLogger { inner: ";
  if (logger.inner == nullptr) {
    out += "None";
  } else {
    logger.with_state([&](const GraphvizLoggerInner& s) {
      out += "GraphvizLoggerInner { filepath: ";
      write_debug(out, s.filepath.string());
      out += ", text: ";
      write_debug(out, s.text);
      out += ", graph_index: ";
      write_debug(out, s.graph_index);
      out += ", enabled: ";
      write_debug(out, s.enabled);
      out += " }";
    });
  }
  out += " }";
}

}  // namespace npu::utils
