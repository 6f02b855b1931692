# Writes the build identity source file OUTPUT when the revision it names has
# changed (or the file is missing). Run at every build by a custom target, so
# the revision is current while unchanged builds stay no-ops.
execute_process(COMMAND git rev-parse --short=9 HEAD
                WORKING_DIRECTORY ${SOURCE_DIR}
                OUTPUT_VARIABLE hash OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0 OR NOT hash MATCHES "^[0-9a-f]+$")
  set(hash "000000000")
endif()
string(SUBSTRING "${hash}000000000" 0 9 hash)

if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old MATCHES "kGitShortHash\\[\\] = \"${hash}\"")
    return()
  endif()
endif()

string(TIMESTAMP stamp "%Y-%m-%dT%H:%M:%SZ" UTC)
file(WRITE ${OUTPUT} "// Generated at build time.
#include \"kiv/build_info.h\"

namespace kiv {
const char kVersion[] = \"${VERSION}\";
const char kGitShortHash[] = \"${hash}\";
const char kBuildTimestamp[] = \"${stamp}\";
}  // namespace kiv
")
