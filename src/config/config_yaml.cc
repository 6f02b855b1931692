// The YAML form of `Config` and the loading of configuration files.

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <set>
#include <string>
#include <type_traits>

#include "config/config.h"
#include "config/config_file.h"
#include "config/presets.h"

namespace npu::config {

namespace {

Result<void> read_version(field_type::u32x3& version, const YAML::Node& node) {
  if (!node.IsSequence())
    return fail("invalid type: {}, expected an array of length 3", yaml_unexpected(node));
  if (node.size() != 3)
    return fail("invalid length {}, expected an array of length 3", node.size());
  for (std::size_t i = 0; i < 3; ++i) {
    std::uint64_t part =
        NPU_TRY(yaml_unsigned(node[i], std::numeric_limits<std::uint32_t>::max(), "u32"));
    version[i] = static_cast<std::uint32_t>(part);
  }
  return {};
}

template <typename T>
Result<void> read_unsigned(T& member, const YAML::Node& node, std::string_view type_name) {
  std::uint64_t value = NPU_TRY(yaml_unsigned(node, std::numeric_limits<T>::max(), type_name));
  member = static_cast<T>(value);
  return {};
}

// The reader of each value type of the table.
Result<void> read_u32(field_type::u32& member, const YAML::Node& node) {
  return read_unsigned(member, node, "u32");
}
Result<void> read_u64(field_type::u64& member, const YAML::Node& node) {
  return read_unsigned(member, node, "u64");
}
Result<void> read_u32x3(field_type::u32x3& member, const YAML::Node& node) {
  return read_version(member, node);
}

// How the YAML form reads one field.
struct FieldForm {
  std::string_view name;
  bool required;
  Result<void> (*read)(Config&, const YAML::Node&);
};

constexpr std::array<FieldForm, Config::kFieldCount> kFieldForms = {{
#define NPU_CONFIG_FIELD(name, type, required, ...) \
  {#name, required != 0,                            \
   [](Config& config, const YAML::Node& node) { return read_##type(config.name, node); }},
#include "config/config_fields.def"
#undef NPU_CONFIG_FIELD
}};

static_assert(record::field_count<Config> == Config::kFieldCount);
// The sequence form holds the required fields and then some of the optional
// ones, so the required fields must lead.
static_assert(std::is_partitioned(kFieldForms.begin(), kFieldForms.end(),
                                  [](const FieldForm& f) { return f.required; }));

std::optional<std::size_t> field_index(std::string_view name) {
  for (std::size_t i = 0; i < kFieldForms.size(); ++i) {
    if (kFieldForms[i].name == name) return i;
  }
  return std::nullopt;
}

Result<void> read_field(Config& config, std::size_t index, const YAML::Node& node) {
  const FieldForm& field = kFieldForms[index];
  Result<void> result = field.read(config, node);
  if (!result) return fail("{}: {}", field.name, result.error().display());
  return {};
}

// The version a configuration file declares.
Result<field_type::u32x3> file_version(const YAML::Node& file) {
  for (auto it = file.begin(); it != file.end(); ++it) {
    if (it->first.IsScalar() && it->first.Scalar() == "version") {
      field_type::u32x3 version{};
      Result<void> read = read_version(version, it->second);
      if (!read) return fail("version: {}", read.error().display());
      return version;
    }
  }
  return fail("missing field `version`");
}

Result<Config> from_file(const std::string& path) {
  YAML::Node file = NPU_TRY(read_yaml_file(path));
  if (!file.IsMap())
    return fail("invalid type: {}, expected a YAML mapping", yaml_unexpected(file));

  field_type::u32x3 version = NPU_TRY(file_version(file));
  const auto& [major, minor, patch] = version;
  if (major != CONFIG_FORMAT_VERSION[0] || minor > CONFIG_FORMAT_VERSION[1]) {
    return fail(
        "The given configuration file (w/ version {}.{}.{}) is not compatible with the current "
        "version({}.{}.{}).",
        major, minor, patch, CONFIG_FORMAT_VERSION[0], CONFIG_FORMAT_VERSION[1],
        CONFIG_FORMAT_VERSION[2]);
  }

  // The file's keys replace those of the "sorvan" preset; keys that name no
  // field are carried along and ignored by the reader.
  YAML::Node merged = Config::from_preset(Preset::Sorvan).to_yaml();
  std::set<std::string> seen;
  for (auto it = file.begin(); it != file.end(); ++it) {
    if (!it->first.IsScalar()) continue;
    const std::string& key = it->first.Scalar();
    if (!seen.insert(key).second) return fail("duplicate field `{}`", key);
    merged[key] = it->second;
  }
  return Config::from_yaml(merged);
}

}  // namespace

Result<Config> Config::from_yaml(const YAML::Node& node) {
  Config config;
  if (node.IsMap()) {
    std::array<bool, kFieldCount> seen{};
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (!it->first.IsScalar()) continue;
      std::optional<std::size_t> index = field_index(it->first.Scalar());
      if (!index) continue;
      if (seen[*index]) return fail("duplicate field `{}`", kFieldForms[*index].name);
      seen[*index] = true;
      NPU_TRY(read_field(config, *index, it->second));
    }
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      if (kFieldForms[i].required && !seen[i])
        return fail("missing field `{}`", kFieldForms[i].name);
    }
    return config;
  }
  if (node.IsSequence()) {
    std::size_t n = node.size();
    if (n < kRequiredFieldCount || n > kFieldCount)
      return fail("invalid length {}, expected struct Config with {} elements", n, kFieldCount);
    for (std::size_t i = 0; i < n; ++i) NPU_TRY(read_field(config, i, node[i]));
    return config;
  }
  return fail("invalid type: {}, expected struct Config", yaml_unexpected(node));
}

Result<Config> Config::from_yaml_text(std::string_view text) {
  YAML::Node node = NPU_TRY(parse_yaml_document(text));
  return from_yaml(node);
}

YAML::Node Config::to_yaml() const {
  YAML::Node node(YAML::NodeType::Map);
  record::for_each_field(*this, [&](std::string_view name, const auto& member) {
    using T = std::remove_cvref_t<decltype(member)>;
    if constexpr (std::is_same_v<T, field_type::u32x3>) {
      YAML::Node sequence(YAML::NodeType::Sequence);
      for (std::uint32_t part : member) sequence.push_back(part);
      node[std::string(name)] = sequence;
    } else {
      node[std::string(name)] = member;
    }
  });
  return node;
}

std::string Config::to_yaml_text() const {
  YAML::Emitter out;
  out << to_yaml();
  return std::string(out.c_str()) + "\n";
}

Result<Config> Config::from_npu_id_or_file(std::string_view text) {
  Result<Config> loaded = from_file(std::string(text));
  if (loaded) return loaded;
  Error file_error = std::move(loaded).error().context("cannot load config from a file.");
  if (const Config* preset = npu_id_preset(text)) return *preset;
  return fail(std::move(file_error).context("cannot load config by npu id."));
}

Result<Config> Config::try_load_global() {
  std::optional<std::string> source = env_text("NPU_GLOBAL_CONFIG_PATH");
  if (!source) source = env_text("NVP_CONFIG_PATH");
  Config config;
  if (source) {
    config = NPU_TRY(from_npu_id_or_file(*source));
  } else {
    config = default_npu_config();
  }
  NPU_TRY(config.validate());
  return config;
}

Config Config::load_global() {
  Result<Config> config = try_load_global();
  if (!config) panic_with(config.error().display_chain());
  return *config;
}

}  // namespace npu::config
