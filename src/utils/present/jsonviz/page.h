#pragma once
// The graph viewer page: one self-contained HTML file that defines the global
// `window.defaultDagBag` as the JSON array of the logged bags, followed by the
// single-page viewer held in the library.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/core/error.h"
#include "utils/present/jsonviz/dag.h"

namespace npu::utils {

// The viewer page, from "<!doctype html>" to "</html>".
std::string_view viewer_page();

// JSON text made safe inside a <script> element: "<", ">", "&", U+2028 and
// U+2029 become \u escapes, which leaves the JSON value unchanged.
std::string script_safe_json(std::string_view json);

// Collects one bag per compile stage and writes them as one page when dropped.
class DagBagLogger {
 public:
  DagBagLogger() = default;
  explicit DagBagLogger(std::optional<std::filesystem::path> html_path)
      : html_path(std::move(html_path)) {}
  DagBagLogger(DagBagLogger&& other) noexcept;
  DagBagLogger& operator=(DagBagLogger&& other) noexcept;
  DagBagLogger(const DagBagLogger&) = delete;
  DagBagLogger& operator=(const DagBagLogger&) = delete;
  // Writes the page, discarding any error.
  ~DagBagLogger();

  // Nothing without a path; otherwise the parent folder is created and the
  // file rewritten: "<script>window.defaultDagBag = ", the bags, ";</script>"
  // and the page.
  Result<void> write_html() const;

  std::vector<Dag> dags;
  std::optional<std::filesystem::path> html_path;
};

}  // namespace npu::utils
