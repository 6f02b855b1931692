// Global C calls that belong to no handle.

#include "kiv.h"
#include "kiv/build_info.h"

extern "C" {

const char* version(void) {
  return kiv::kVersion;
}

const char* git_short_hash(void) {
  return kiv::kGitShortHash;
}

const char* build_timestamp(void) {
  return kiv::kBuildTimestamp;
}

}  // extern "C"
