#include "utils/present/jsonviz/page.h"

#include "utils/core/catch_panic.h"
#include "utils/core/file_output.h"

namespace npu::utils {

std::string script_safe_json(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    char c = json[i];
    if (c == '<') {
      out += "\\u003c";
    } else if (c == '>') {
      out += "\\u003e";
    } else if (c == '&') {
      out += "\\u0026";
    } else if (c == '\xE2' && i + 2 < json.size() && json[i + 1] == '\x80' &&
               (json[i + 2] == '\xA8' || json[i + 2] == '\xA9')) {
      out += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

DagBagLogger::DagBagLogger(DagBagLogger&& other) noexcept
    : dags(std::move(other.dags)), html_path(std::exchange(other.html_path, std::nullopt)) {}

DagBagLogger& DagBagLogger::operator=(DagBagLogger&& other) noexcept {
  if (this != &other) {
    run_cleanup("writing the graph viewer page", [&] { return write_html(); });
    dags = std::move(other.dags);
    html_path = std::exchange(other.html_path, std::nullopt);
  }
  return *this;
}

DagBagLogger::~DagBagLogger() {
  // Dropping the logger never fails; a failed write is reported.
  run_cleanup("writing the graph viewer page", [&] { return write_html(); });
}

Result<void> DagBagLogger::write_html() const {
  if (!html_path) return {};
  std::string json = script_safe_json(to_json(dags));
  return write_file(*html_path,
                    {"<script>window.defaultDagBag = ", json, ";</script>", viewer_page()});
}

}  // namespace npu::utils
