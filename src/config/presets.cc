#include "config/presets.h"

#include <mutex>
#include <tuple>

#include "utils/core/error.h"

// The preset texts (cmake/Embed.cmake).
namespace npu::embedded {
#define NPU_PRESET(variant, id, symbol, file_name) std::string_view preset_##symbol();
#include "config/presets.def"
#undef NPU_PRESET
}  // namespace npu::embedded

namespace npu::config {

namespace {

// One process-lifetime slot per preset: empty until first use, then
// complete. The records sit in static storage and are never freed.
struct PresetSlot {
  std::once_flag once;
  Config config;
};

PresetSlot slots[std::tuple_size_v<decltype(NPU_ID_PRESETS)>];

}  // namespace

const std::array<NpuIdPreset, kPresetCount> NPU_ID_PRESETS = {{
#define NPU_PRESET(variant, id, symbol, file_name) \
  {id, file_name, &embedded::preset_##symbol, Preset::variant},
#include "config/presets.def"
#undef NPU_PRESET
}};

const Config& Config::from_preset(Preset preset) {
  auto index = static_cast<std::size_t>(preset);
  if (index >= NPU_ID_PRESETS.size()) panic("invalid preset: {}", index);
  PresetSlot& slot = slots[index];
  // No validation here: the checks belong to whatever becomes the
  // process-wide configuration.
  std::call_once(slot.once, [&] {
    const NpuIdPreset& entry = NPU_ID_PRESETS[index];
    Result<Config> parsed = Config::from_yaml_text(entry.yaml());
    if (!parsed) panic("fail to embed {}: {}", entry.file_name, parsed.error().display_chain());
    slot.config = *parsed;
  });
  return slot.config;
}

std::string lowercase_for_ascii_match(std::string_view text) {
  static constexpr std::string_view kKelvinSign = "\xE2\x84\xAA";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if (text.substr(i).starts_with(kKelvinSign)) {
      out += 'k';
      i += kKelvinSign.size() - 1;
    } else {
      out += c;
    }
  }
  return out;
}

const Config* npu_id_preset(std::string_view id) {
  std::string lower = lowercase_for_ascii_match(id);
  for (const NpuIdPreset& entry : NPU_ID_PRESETS) {
    if (entry.id == lower) return &Config::from_preset(entry.preset);
  }
  return nullptr;
}

Config default_npu_config() {
  return Config::from_preset(Preset::Sorvan);
}

const Config& recompile_target_config(const Config& source) {
  return Config::from_preset(source.num_slices == 128 ? Preset::Tessaryn2pe : Preset::Tessaryn);
}

}  // namespace npu::config
