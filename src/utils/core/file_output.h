#pragma once
// Writing whole output files (graph dumps, viewer pages): the parent folder is
// created first, the file created or truncated, and the parts written in
// order. Operating-system errors read "<text> (os error <n>)".

#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "utils/core/error.h"

namespace npu::utils {

// The report of an operating-system error number.
Error os_error(int err);

// Creates the parent folder of `path` with its missing ancestors (a failure
// there is ignored: creating the file then reports it), creates or truncates
// the file and writes `parts` one after another. The first error is answered;
// the file is closed in every case.
Result<void> write_file(const std::filesystem::path& path,
                        std::initializer_list<std::string_view> parts);

}  // namespace npu::utils
