#pragma once
// The hardware configurations built into the library.
//
// Eleven presets (presets.def), each a YAML text of the `Config` form named by
// an npu id, kept as a file in presets/ and built into the library.
// Each is parsed once, on first use, into a record that lives until the
// process ends, so references to it (and the pointer `get_npu_spec` hands out)
// stay valid. Using one preset never parses another.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "config/config.h"

namespace npu::config {

// The presets are listed once, in presets.def.
enum class Preset : int {
#define NPU_PRESET(variant, ...) variant,
#include "config/presets.def"
#undef NPU_PRESET
};

inline constexpr std::size_t kPresetCount = 0
#define NPU_PRESET(...) +1
#include "config/presets.def"
#undef NPU_PRESET
    ;

struct NpuIdPreset {
  // The npu id, lower case.
  std::string_view id;
  // The file the text was made from; named when the text does not parse.
  std::string_view file_name;
  // The YAML text, built into the library from presets/<id>.yaml.
  std::string_view (*yaml)();
  Preset preset;
};

// Every preset, in the order of `Preset`. The shared record of a preset is
// `Config::from_preset`.
extern const std::array<NpuIdPreset, kPresetCount> NPU_ID_PRESETS;

// The preset whose id equals `id` after lower-casing; nothing otherwise
// (surrounding blanks and file names match nothing).
const Config* npu_id_preset(std::string_view id);

// A copy of the "sorvan" preset.
Config default_npu_config();

// The Tessaryn preset a Sorvan program is rebuilt for: "tessaryn-2pe" when the
// source configuration has 128 slices, "tessaryn" otherwise.
const Config& recompile_target_config(const Config& source);

// `text` lower-cased for comparison with ASCII identifiers. ASCII letters are
// lowered; the one non-ASCII character whose lower case is an ASCII letter,
// U+212A KELVIN SIGN, becomes 'k'; every other byte is kept, so a name with
// any other non-ASCII character never equals an ASCII identifier (which is
// what full Unicode lower-casing gives for such names).
std::string lowercase_for_ascii_match(std::string_view text);

}  // namespace npu::config
