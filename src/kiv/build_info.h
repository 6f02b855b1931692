#pragma once
// The build identity strings, fixed when the library is built.

namespace kiv {
extern const char kVersion[];
extern const char kGitShortHash[];
extern const char kBuildTimestamp[];
}  // namespace kiv
