# npu_embed(<target> <symbol> <file>)
#
# Builds the bytes of <file> into <target>: a generated source defines
#
#   namespace npu::embedded { std::string_view <symbol>(); }
#
# returning the file's bytes exactly as they are (nothing is added or removed,
# so a text without a final newline has none). The code that uses the bytes
# declares that function itself. The source is generated at build time by
# running this file as a script (cmake -P); it depends on <file>, so editing
# the file rebuilds the target, and the same file always gives the same
# source. A relative <file> is taken from the current source folder.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  # Script mode: NPU_EMBED_INPUT, NPU_EMBED_OUTPUT, NPU_EMBED_SYMBOL and
  # NPU_EMBED_NAME (the file's name in the comment) are given with -D.
  file(READ "${NPU_EMBED_INPUT}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  if(size EQUAL 0)
    set(bytes "0")
  else()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    # Sixteen bytes a line.
    string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
    string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
    string(STRIP "${bytes}" bytes)
  endif()
  file(WRITE "${NPU_EMBED_OUTPUT}.tmp"
"// Generated from ${NPU_EMBED_NAME} by cmake/Embed.cmake; do not edit.

#include <cstddef>
#include <string_view>

namespace npu::embedded {

namespace {
// An empty file is one zero byte here, as an array cannot be empty; kSize
// is the file's size.
const unsigned char kBytes[] = {
    ${bytes}
};
constexpr std::size_t kSize = ${size};
}  // namespace

std::string_view ${NPU_EMBED_SYMBOL}() {
  return {reinterpret_cast<const char*>(kBytes), kSize};
}

}  // namespace npu::embedded
")
  # Replaced only when the text changes, so an unchanged file compiles nothing.
  file(COPY_FILE "${NPU_EMBED_OUTPUT}.tmp" "${NPU_EMBED_OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${NPU_EMBED_OUTPUT}.tmp")
  return()
endif()

set(NPU_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(npu_embed target symbol file)
  get_filename_component(input "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  file(RELATIVE_PATH name "${PROJECT_SOURCE_DIR}" "${input}")
  set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cc")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DNPU_EMBED_INPUT=${input}" "-DNPU_EMBED_OUTPUT=${output}"
            "-DNPU_EMBED_SYMBOL=${symbol}" "-DNPU_EMBED_NAME=${name}" -P "${NPU_EMBED_SCRIPT}"
    DEPENDS "${input}" "${NPU_EMBED_SCRIPT}"
    COMMENT "Embedding ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
