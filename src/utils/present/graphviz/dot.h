#pragma once
// Pieces of DOT text shared by the graph writers.

#include <string>
#include <string_view>

namespace npu::utils {

// `text` as a double-quoted DOT string: quotes and backslashes are escaped so
// that no name can leave its label, line feeds become the DOT line break, and
// invalid UTF-8 is replaced.
void append_dot_string(std::string& out, std::string_view text);
std::string dot_string(std::string_view text);

}  // namespace npu::utils
